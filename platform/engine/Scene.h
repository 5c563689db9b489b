#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qor::Platform::Engine {

class Node;

namespace Detail {
struct SceneRecord;
}

// A handle to one scene of an engine: a named set of root nodes, each with its subtree. Handles
// are cheap copies; two handles are equal when they name the same scene instance (a scene loaded
// again after an unload is another instance).
//
// States: a scene is valid from its load request until it has been unloaded; it is loaded once
// its builder has run (root nodes present) and stays loaded until its unload completes. A default
// handle, and the handle of a scene that has been unloaded, is invalid: it reports no roots.
// The persistent scene (PersistentSceneName) is always valid and loaded.
class Scene {
public:
    Scene() = default;

    bool IsValid() const noexcept;
    bool IsLoaded() const noexcept;
    bool IsPersistent() const noexcept;
    // The scene's name; "" for a default handle.
    const std::string& Name() const noexcept;

    // The root nodes in sibling order (none when the scene is not loaded).
    std::size_t RootCount() const noexcept;
    std::vector<Node*> RootNodes() const;

    // A new active root node, last in sibling order. InvalidOperationException
    // "Scene \"{0}\" is not loaded." unless the scene is being built or is loaded.
    Node& CreateRoot(std::string name) const;

    friend bool operator==(const Scene& a, const Scene& b) noexcept { return a.record == b.record; }

private:
    friend class Engine;
    friend class Node;
    explicit Scene(std::shared_ptr<Detail::SceneRecord> record) : record(std::move(record)) {}

    std::shared_ptr<Detail::SceneRecord> record;
};

// Builds a scene: creates its root nodes (Scene::CreateRoot) with their children and components.
// Components added while a builder runs start their lifecycle (OnCreate, OnEnable) only after the
// builder returns, in hierarchy order, so the builder can configure them first.
using SceneBuilder = std::function<void(Scene scene)>;

// The name of the scene that holds the nodes kept across scene loads (Node::DontDestroyOnLoad).
inline constexpr const char* PersistentSceneName = "Persistent";

}  // namespace Qor::Platform::Engine
