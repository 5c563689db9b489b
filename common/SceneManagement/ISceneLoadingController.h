#pragma once
#include "common/SceneManagement/IScene.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {

// Where the scene system asks the engine to load, unload or hide a scene.
class ISceneLoadingController {
public:
    virtual ~ISceneLoadingController() = default;
    // Ends when the scene is loaded (or shown again).
    virtual Platform::Tasks::Task<void> LoadScene(const IScene& scene) = 0;
    // Ends when the scene is unloaded (or hidden).
    virtual Platform::Tasks::Task<void> UnloadScene(const IScene& scene) = 0;
    virtual bool IsSceneLoaded(const IScene& scene) const = 0;
    // The engine whose scenes this controller loads, where the scene system looks up a scene's
    // components (its root, its active handler); null for one that does no engine work (there is
    // then nothing to find).
    virtual Platform::Engine::Engine* SceneEngine() const { return nullptr; }

protected:
    ISceneLoadingController() = default;
};

}  // namespace Qor::SceneManagement
