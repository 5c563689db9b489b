#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::SceneManagement {

// Switches its scene's own flag: Load sets it (the source is ignored), Unload clears it. Both
// are idempotent.
class ManualSceneLoader : public ISceneLoader {
public:
    ManualSceneLoader(std::shared_ptr<IScene> scene,
                      std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isLoaded)
        : scene(std::move(scene)), isLoaded(std::move(isLoaded)) {}

    void Load(std::optional<std::string> = std::nullopt) override { isLoaded->Set(true); }
    void Unload() override { isLoaded->Set(false); }
    const std::shared_ptr<IScene>& Scene() const override { return scene; }

private:
    std::shared_ptr<IScene> scene;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isLoaded;
};

}  // namespace Qor::SceneManagement
