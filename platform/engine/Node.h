#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Vector3.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineObject.h"
#include "platform/engine/Scene.h"

namespace Qor::Platform::Engine {

namespace Detail {
struct SceneRecord;
}

// One object of the scene tree: a name, an active flag, a transform, components in attach order
// and children in sibling order. Nodes are made by the engine (Engine::CreateNode,
// Scene::CreateRoot, Node::CreateChild, Template::Instantiate) and owned by their parent or, for
// a root, by their scene; callers hold references, pointers or WeakRefs, never ownership.
//
// Activity: a node is active in the hierarchy when its own flag and every ancestor's are set.
// SetActive reaches the components of the node and its descendants in hierarchy order (each node
// before its children, children in sibling order, components in attach order): OnCreate and
// OnEnable when they become active, OnDisable when they stop being active.
//
// Transform: a local position (Vector3), a local rotation in degrees about the z axis
// (counter-clockwise seen from the camera: the game is 2D, so one angle is the whole rotation)
// and a local scale. A node maps a point p of its own space to its parent's space as
// LocalPosition + Rz(LocalRotation) * (LocalScale * p); the world position chains that up to the
// root. World values are computed on each call, never cached.
//
// Destruction is deferred: Destroy marks the node, and at the end of the frame its subtree is
// disabled (OnDisable in hierarchy order), then destroyed (OnDestroy in hierarchy order), then
// detached and freed.
class Node final : public EngineObject {
public:
    struct ConstructionKey {
    private:
        friend class Engine;
        friend class Node;
        ConstructionKey() = default;
    };
    Node(ConstructionKey, Engine& engine, std::string name);
    ~Node();

    const std::string& Name() const noexcept { return name; }
    void SetName(std::string value) { name = std::move(value); }
    Engine& GetEngine() const noexcept { return *engine; }
    // The scene of the node's root.
    Scene GetScene() const;

    // --- Activity ---
    bool ActiveSelf() const noexcept { return activeSelf; }
    bool ActiveInHierarchy() const noexcept { return activeInHierarchy; }
    void SetActive(bool value);

    // --- Hierarchy ---
    Node* Parent() const noexcept { return parent; }
    std::size_t ChildCount() const noexcept { return children.size(); }
    // ArgumentOutOfRangeException "index" past the last child.
    Node& Child(std::size_t index) const;
    std::vector<Node*> Children() const;
    // The first child (not deeper) of that name, or null.
    Node* FindChild(std::string_view childName) const;
    // A new active child, last in sibling order, at the parent's origin (local placement zero).
    Node& CreateChild(std::string childName);

    // Moves the node under `newParent` (last in sibling order), or makes it a root of its scene
    // when `newParent` is null. With `worldPositionStays` the world position, rotation and scale
    // are kept (the local values change); otherwise the local values are kept. A node moved
    // under a node of another scene joins that scene. Activity follows the new ancestors.
    // InvalidOperationException when `newParent` is the node or one of its descendants, or is
    // of another engine, or while the node is being torn down.
    void SetParent(Node* newParent, bool worldPositionStays = true);

    // The position among the parent's children (among the scene's roots for a root).
    std::size_t SiblingIndex() const;
    // Moves the node to `index` among its siblings; an index past the end moves it last.
    void SetSiblingIndex(std::size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // --- Transform ---
    const Vector3& LocalPosition() const noexcept { return localPosition; }
    void SetLocalPosition(const Vector3& value) noexcept { localPosition = value; }
    float LocalRotation() const noexcept { return localRotation; }
    void SetLocalRotation(float degrees) noexcept { localRotation = degrees; }
    const Vector3& LocalScale() const noexcept { return localScale; }
    void SetLocalScale(const Vector3& value) noexcept { localScale = value; }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    // The sum of the local rotations up to the root, in degrees.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the local scales up to the root (exact without rotations between
    // non-uniform scales, an approximation otherwise).
    Vector3 LossyScale() const;
    // A point of this node's space in world space, and back. An axis scaled by 0 maps back to 0.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // --- Components ---
    // Constructs T with `args` and attaches it last. Its lifecycle starts at once when the node
    // is active in the hierarchy (OnCreate then OnEnable, before AddComponent returns), except
    // while a builder runs (see SceneBuilder).
    template <class T, class... Args>
    requires std::derived_from<T, Component> T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }

    // Look-up by type: T may be a component class or any interface a component implements
    // (dynamic_cast). Components are taken in attach order; destroyed ones are skipped, those
    // whose destruction is pending are still found, disabled ones are found too.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // This node, then its descendants depth first in hierarchy order. Nodes that are not active
    // in the hierarchy (and so their subtrees) are skipped unless `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This node, then its ancestors up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    std::size_t ComponentCount() const noexcept { return components.size(); }
    Component& ComponentAt(std::size_t index) const;

    // --- Lifetime ---
    // Destroys the node and its subtree at the end of the current frame. A second call does
    // nothing.
    void Destroy();
    bool IsDestroying() const noexcept { return destroyQueued || tearingDown; }
    // Moves this root node to the persistent scene, so that it survives scene unloads.
    // InvalidOperationException "DontDestroyOnLoad only works for root nodes: \"{0}\"." for a
    // node that has a parent.
    void DontDestroyOnLoad();

private:
    friend class Engine;

    using NodeList = std::vector<std::unique_ptr<Node>>;

    void Attach(std::unique_ptr<Component> component);
    NodeList& Siblings() const;
    Node& Root();
    const Node& Root() const;
    bool IsSelfOrAncestorOf(const Node& other) const noexcept;

    template <class T, class F>
    bool VisitComponents(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy) return false;
        for (const auto& component : components) {
            if (!component->IsAlive()) continue;
            if (T* match = dynamic_cast<T*>(component.get())) {
                if (visit(match)) return true;
            }
        }
        for (const auto& child : children) {
            if (child->VisitComponents<T>(includeInactive, visit)) return true;
        }
        return false;
    }

    Engine* engine;
    std::string name;
    Node* parent = nullptr;
    Detail::SceneRecord* scene = nullptr;  // set on roots
    NodeList children;
    std::vector<std::unique_ptr<Component>> components;
    Vector3 localPosition{};
    float localRotation = 0.0f;
    Vector3 localScale = Vector3::Uniform(1.0f);
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyQueued = false;  // Destroy was called
    bool tearingDown = false;    // its destruction has begun: nothing in it becomes enabled again
};

template <class T>
T* Node::GetComponent() const {
    for (const auto& component : components) {
        if (!component->IsAlive()) continue;
        if (T* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components) {
        if (!component->IsAlive()) continue;
        if (T* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents<T>(includeInactive, [&found](T* match) {
        found = match;
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    VisitComponents<T>(includeInactive, [&found](T* match) {
        found.push_back(match);
        return false;
    });
    return found;
}

template <class T>
T* Node::GetComponentInParent(bool includeInactive) const {
    for (const Node* at = this; at != nullptr; at = at->parent) {
        if (!includeInactive && !at->activeInHierarchy) continue;
        if (T* match = at->GetComponent<T>()) return match;
    }
    return nullptr;
}

}  // namespace Qor::Platform::Engine
