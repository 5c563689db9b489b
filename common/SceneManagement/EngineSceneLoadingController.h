#pragma once
#include <set>
#include <string>

#include "common/SceneManagement/ISceneLoadingController.h"
#include "platform/engine/Engine.h"

namespace Qor::SceneManagement {

// Loads and unloads scenes additively in the engine, by SceneName. A scene with NeverFullyUnload
// is only hidden by UnloadScene: it stays loaded in the engine, counts as not loaded while
// hidden, and LoadScene shows it again without an engine load. Showing or hiding ends after one
// frame (at the next update point); an engine load or unload ends when the engine reports it done.
// Engine errors (an unregistered scene name, a scene already loading) reach the caller's task.
class EngineSceneLoadingController final : public ISceneLoadingController {
public:
    // The engine of this thread (Engine::Current) unless one is given; it must outlive the
    // controller.
    EngineSceneLoadingController();
    explicit EngineSceneLoadingController(Platform::Engine::Engine& engine) : engine(&engine) {}

    Platform::Tasks::Task<void> LoadScene(const IScene& scene) override;
    Platform::Tasks::Task<void> UnloadScene(const IScene& scene) override;
    bool IsSceneLoaded(const IScene& scene) const override;

    bool IsHidden(const IScene& scene) const { return hiddenScenes.contains(scene.SceneName()); }

private:
    Platform::Engine::Engine* engine;
    std::set<std::string, std::less<>> hiddenScenes;  // by scene name
};

}  // namespace Qor::SceneManagement
