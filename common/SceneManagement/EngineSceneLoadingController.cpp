/*
 * Turns scene requests into additive engine loads and unloads, keeping a set of names for scenes
 * that are hidden instead of unloaded. UnloadScene adds to that set, LoadScene takes from it, and
 * IsSceneLoaded consults it before the engine.
 */
#include "common/SceneManagement/EngineSceneLoadingController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/tasks/Waits.h"

namespace Qor::SceneManagement {

EngineSceneLoadingController::EngineSceneLoadingController(
    std::shared_ptr<Platform::Engine::EngineHandle> engine)
    : engine(Platform::NotNull(std::move(engine), "engine")) {}

EngineSceneLoadingController::EngineSceneLoadingController(Platform::Engine::Engine& engine)
    : EngineSceneLoadingController(engine.Handle()) {}

Platform::Tasks::Task<void> EngineSceneLoadingController::LoadScene(const IScene& scene) {
    // The erase both tests and clears the hidden mark, so a hidden scene skips the engine load.
    if (hiddenScenes.erase(scene.SceneName()) > 0) return Platform::Tasks::NextFrame();
    return engine->Get().LoadAdditive(scene.SceneName());
}

Platform::Tasks::Task<void> EngineSceneLoadingController::UnloadScene(const IScene& scene) {
    if (scene.NeverFullyUnload()) {
        hiddenScenes.insert(scene.SceneName());
        return Platform::Tasks::NextFrame();
    }
    return engine->Get().Unload(scene.SceneName());
}

bool EngineSceneLoadingController::IsSceneLoaded(const IScene& scene) const {
    // Checked first, since the engine still reports a hidden scene as loaded.
    if (hiddenScenes.contains(scene.SceneName())) return false;
    const Platform::Engine::Engine* running = engine->TryGet();
    return running != nullptr && running->GetScene(scene.SceneName()).IsLoaded();
}

}  // namespace Qor::SceneManagement
