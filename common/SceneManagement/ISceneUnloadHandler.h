#pragma once

namespace Qor::SceneManagement {

// A component told that its scene is being unloaded (by the scene's SceneRoot).
class ISceneUnloadHandler {
public:
    virtual ~ISceneUnloadHandler() = default;
    virtual void OnSceneUnload() = 0;

protected:
    ISceneUnloadHandler() = default;
};

}  // namespace Qor::SceneManagement
