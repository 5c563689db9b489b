/*
 * Tracks which root governs the input of each scene and switches that input on and off. Lookups go
 * through a registry component in the engine's persistent scene, which is created on demand and
 * filled by roots as they are enabled or by the first search. The two flags change together on
 * load and unload, while a blocking handler changes only isInteractable and RestoreWhenDone sets
 * it again.
 */
#include "common/SceneManagement/SceneRoot.h"

#include "common/SceneManagement/ISceneUnloadHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::SceneManagement {

using Platform::Engine::Engine;
using Platform::Engine::Node;

SceneRootRegistry* SceneRootRegistry::TryOf(Engine& engine) {
    for (Node* node : engine.PersistentScene().RootNodes()) {
        // A node being destroyed is skipped, so Of makes a fresh registry instead of storing
        // entries in one about to vanish.
        if (node->Name() != NodeName || node->IsDestroying()) continue;
        if (auto* registry = node->GetComponent<SceneRootRegistry>()) return registry;
    }
    return nullptr;
}

SceneRootRegistry& SceneRootRegistry::Of(Engine& engine) {
    if (SceneRootRegistry* registry = TryOf(engine)) return *registry;
    Node& node = engine.PersistentScene().CreateRoot(NodeName);
    return node.AddComponent<SceneRootRegistry>();
}

bool SceneRootRegistry::TryGet(const std::string& sceneName, SceneRoot*& root) const {
    const auto entry = roots.find(sceneName);
    // False means the scene was never looked up; true with a null root means there is nothing to
    // find, so Get does not search again.
    if (entry == roots.end()) return false;
    root = entry->second.Get();
    return true;
}

void SceneRootRegistry::Set(const std::string& sceneName, SceneRoot* root) {
    roots.insert_or_assign(sceneName, root != nullptr ? Platform::Engine::WeakRef<SceneRoot>(*root)
                                                      : Platform::Engine::WeakRef<SceneRoot>());
}

void SceneRootRegistry::Remove(const std::string& sceneName) {
    const auto entry = roots.find(sceneName);
    if (entry != roots.end()) roots.erase(entry);
}

SceneRoot* SceneRoot::Get(const Platform::Engine::Component& component) {
    return Get(component.GetNode());
}

SceneRoot* SceneRoot::Get(const Node& node) {
    const Platform::Engine::Scene scene = node.GetScene();
    const std::string& name = scene.Name();
    SceneRootRegistry& registry = SceneRootRegistry::Of(node.GetEngine());
    SceneRoot* root = nullptr;
    if (registry.TryGet(name, root)) return root;
    const std::vector<Node*> roots = scene.RootNodes();
    if (!roots.empty()) root = roots.front()->GetComponent<SceneRoot>();
    // A null result is stored too, which spares later calls the search; OnEnable replaces it when
    // a root appears.
    registry.Set(name, root);
    return root;
}

void SceneRoot::OnEnable() {
    SceneRootRegistry::Of(GetEngine()).Set(GetNode().GetScene().Name(), this);
    isInteractable = true;
    isUnloadingOrUnloaded = false;
}

void SceneRoot::OnDisable() {
    // TryOf is used because disabling a root must not create a registry just to remove an entry
    // from it.
    if (SceneRootRegistry* registry = SceneRootRegistry::TryOf(GetEngine()))
        registry->Remove(GetNode().GetScene().Name());
}

void SceneRoot::OnBeforeSceneUnload() {
    isInteractable = false;
    isUnloadingOrUnloaded = true;
}

void SceneRoot::OnAfterSceneLoad() {
    isInteractable = true;
    isUnloadingOrUnloaded = false;
}

void SceneRoot::OnSceneUnload() {
    for (ISceneUnloadHandler* handler :
         GetNode().GetComponentsInChildren<ISceneUnloadHandler>(true))
        handler->OnSceneUnload();
}

Platform::Tasks::Task<void> SceneRoot::RestoreWhenDone(Platform::Engine::WeakRef<SceneRoot> root,
                                                       Platform::Tasks::Task<void> running) {
    // Waits for the end without raising the handler's failure, so the flag is restored even when
    // the handler failed; Get raises it afterwards.
    co_await running.Completion();
    // The root may be gone by now. If an unload began meanwhile, isUnloadingOrUnloaded is true and
    // input stays off.
    if (SceneRoot* current = root.Get()) current->isInteractable = !current->isUnloadingOrUnloaded;
    running.Get();  // a failure goes on to the log
}

}  // namespace Qor::SceneManagement
