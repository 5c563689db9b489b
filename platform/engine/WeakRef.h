#pragma once
#include <concepts>
#include <memory>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/engine/EngineObject.h"

namespace Qor::Platform::Engine {

// A handle to a node or a component (or an interface of one) that does not keep it alive and
// reads empty once the object has been destroyed. Copyable; an empty handle is default-made.
//
//     WeakRef<Health> health = node.AddComponent<Health>();
//     ...
//     if (Health* h = health.Get()) h->Heal(5);   // null once the component is destroyed
//
// Get costs two atomic operations; keep a raw pointer within one call when that matters.
template <class T>
class WeakRef {
public:
    WeakRef() = default;

    // The object itself.
    template <class U>
    requires std::derived_from<U, EngineObject> && std::convertible_to<U*, T*> WeakRef(
        U& object)  // NOLINT(google-explicit-constructor): a handle to an object
        : ref(std::shared_ptr<T>(static_cast<const EngineObject&>(object).life,
                                 static_cast<T*>(&object))) {}

    // A part of `owner` (an interface it implements, a member): empty once `owner` is destroyed.
    WeakRef(const EngineObject& owner, T& part) : ref(std::shared_ptr<T>(owner.life, &part)) {}

    // The object, or null once it has been destroyed.
    T* Get() const noexcept { return ref.lock().get(); }
    bool IsAlive() const noexcept { return !ref.expired(); }
    explicit operator bool() const noexcept { return IsAlive(); }

    // The object; NullReferenceException once it has been destroyed (or for an empty handle).
    T& operator*() const { return *Checked(); }
    T* operator->() const { return Checked(); }

    // The same object (or both empty or both destroyed).
    friend bool operator==(const WeakRef& a, const WeakRef& b) noexcept {
        return a.Get() == b.Get();
    }

private:
    T* Checked() const {
        T* object = Get();
        if (object == nullptr)
            throw NullReferenceException("The " + TypeName<T>() +
                                         " has been destroyed, or the handle is empty.");
        return object;
    }

    std::weak_ptr<T> ref;
};

}  // namespace Qor::Platform::Engine
