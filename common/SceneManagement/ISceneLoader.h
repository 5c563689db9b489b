#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/SceneManagement/IScene.h"

namespace Qor::SceneManagement {

// What a feature holds to open or close one scene. Both requests return at once, without
// waiting for the scene.
class ISceneLoader {
public:
    virtual ~ISceneLoader() = default;

    // Asks for the scene to be shown; `source` names what opened it (for analytics only).
    virtual void Load(std::optional<std::string> source = std::nullopt) = 0;
    // Asks for the scene to be closed.
    virtual void Unload() = 0;
    virtual const std::shared_ptr<IScene>& Scene() const = 0;

protected:
    ISceneLoader() = default;
};

}  // namespace Qor::SceneManagement
