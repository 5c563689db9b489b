#include "common/SceneManagement/EngineSceneLoadingController.h"

#include "platform/tasks/Waits.h"

namespace Qor::SceneManagement {

EngineSceneLoadingController::EngineSceneLoadingController()
    : engine(&Platform::Engine::Engine::Current()) {}

Platform::Tasks::Task<void> EngineSceneLoadingController::LoadScene(const IScene& scene) {
    if (hiddenScenes.erase(scene.SceneName()) > 0) return Platform::Tasks::NextFrame();
    return engine->LoadAdditive(scene.SceneName());
}

Platform::Tasks::Task<void> EngineSceneLoadingController::UnloadScene(const IScene& scene) {
    if (scene.NeverFullyUnload()) {
        hiddenScenes.insert(scene.SceneName());
        return Platform::Tasks::NextFrame();
    }
    return engine->Unload(scene.SceneName());
}

bool EngineSceneLoadingController::IsSceneLoaded(const IScene& scene) const {
    if (hiddenScenes.contains(scene.SceneName())) return false;
    return engine->GetScene(scene.SceneName()).IsLoaded();
}

}  // namespace Qor::SceneManagement
