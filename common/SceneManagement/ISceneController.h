#pragma once
#include <memory>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::SceneManagement {

// A controller that owns the flags of its scenes.
class ISceneController {
public:
    virtual ~ISceneController() = default;
    // True while the controller wants the scene of that name loaded; one flag per name.
    virtual std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> GetIsSceneLoaded(
        const std::string& sceneName) = 0;

protected:
    ISceneController() = default;
};

}  // namespace Qor::SceneManagement
