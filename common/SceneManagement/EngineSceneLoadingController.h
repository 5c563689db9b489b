#pragma once
#include <memory>
#include <set>
#include <string>

#include "common/SceneManagement/ISceneLoadingController.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/Forward.h"

namespace Qor::SceneManagement {

// Loads and unloads scenes additively in the engine, by SceneName. A scene with NeverFullyUnload
// is only hidden by UnloadScene: it stays loaded in the engine, counts as not loaded while
// hidden, and LoadScene shows it again without an engine load. Showing or hiding ends after one
// frame (at the next update point); an engine load or unload ends when the engine reports it done.
// Engine errors (an unregistered scene name, a scene already loading) reach the caller's task.
// Once the engine is gone, loads and unloads are InvalidOperationException "No engine is running"
// and no scene counts as loaded.
class EngineSceneLoadingController final : public ISceneLoadingController {
public:
    // The engine whose scenes it loads; ArgumentNullException "engine" for none.
    explicit EngineSceneLoadingController(std::shared_ptr<Platform::Engine::EngineHandle> engine);
    explicit EngineSceneLoadingController(Platform::Engine::Engine& engine);

    Platform::Tasks::Task<void> LoadScene(const IScene& scene) override;
    Platform::Tasks::Task<void> UnloadScene(const IScene& scene) override;
    bool IsSceneLoaded(const IScene& scene) const override;
    Platform::Engine::Engine* SceneEngine() const override { return engine->TryGet(); }

    bool IsHidden(const IScene& scene) const { return hiddenScenes.contains(scene.SceneName()); }

private:
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    std::set<std::string, std::less<>> hiddenScenes;  // by scene name
};

}  // namespace Qor::SceneManagement
