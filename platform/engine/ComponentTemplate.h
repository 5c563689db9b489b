#pragma once
#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Node.h"
#include "platform/engine/Template.h"

namespace Qor::Platform::Engine {

// A template object: what pools and pooled lists copy. A Template (its name and builder) with the
// placement and active flag its root has, as an object kept in a scene to be copied would have
// them: a local position, rotation and scale, and its own active flag (set by default).
//
// Copies are cheap to make from one TemplateObject: the builder is shared, not copied.
class TemplateObject {
public:
    explicit TemplateObject(Template source)
        : source(std::make_shared<const Template>(std::move(source))) {}

    const std::string& Name() const noexcept { return source->Name(); }
    const Template& Source() const noexcept { return *source; }

    const Vector3& LocalPosition() const noexcept { return localPosition; }
    void SetLocalPosition(const Vector3& value) noexcept { localPosition = value; }
    float LocalRotation() const noexcept { return localRotation; }
    void SetLocalRotation(float degrees) noexcept { localRotation = degrees; }
    const Vector3& LocalScale() const noexcept { return localScale; }
    void SetLocalScale(const Vector3& value) noexcept { localScale = value; }
    bool ActiveSelf() const noexcept { return activeSelf; }
    void SetActive(bool value) noexcept { activeSelf = value; }

    // A copy as the last child of `parent` with the template's local placement and active flag.
    // An inactive template gives a copy whose components start only once it is activated; an
    // active one, one whose components start at once when `parent` is active in the hierarchy.
    Node& InstantiateNode(Node& parent) const;

private:
    std::shared_ptr<const Template> source;
    Vector3 localPosition{};
    float localRotation = 0.0f;
    Vector3 localScale = Vector3::Uniform(1.0f);
    bool activeSelf = true;
};

// A template object whose root carries a component T: the form in which scene data names the
// template of a pool or a pooled list of T.
template <class T>
class ComponentTemplate : public TemplateObject {
public:
    using TemplateObject::TemplateObject;

    // The T on a copy's root node. InvalidOperationException "The template \"{0}\" has no {1} on
    // its root node." when it has none.
    T& ComponentOf(const Node& copy) const {
        if (T* component = copy.GetComponent<T>()) return *component;
        throw InvalidOperationException(
            Format("The template \"{0}\" has no {1} on its root node.", Name(), TypeName<T>()));
    }

    // A copy under `parent` (see InstantiateNode) and its T. A copy without a T is destroyed (at
    // the end of the frame) and the error of ComponentOf raised.
    T& Instantiate(Node& parent) const {
        Node& copy = InstantiateNode(parent);
        if (T* component = copy.GetComponent<T>()) return *component;
        copy.Destroy();
        return ComponentOf(copy);
    }
};

}  // namespace Qor::Platform::Engine
