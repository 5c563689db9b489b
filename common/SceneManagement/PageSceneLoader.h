#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/PageSceneController.h"

namespace Qor::SceneManagement {

// Opens its page through the page controller; Unload goes back one page, but only while this
// page is the current page.
class PageSceneLoader final : public ISceneLoader {
public:
    PageSceneLoader(std::shared_ptr<PageSceneController> controller, std::shared_ptr<IScene> scene)
        : controller(std::move(controller)), scene(std::move(scene)) {}

    void Load(std::optional<std::string> source = std::nullopt) override {
        controller->RequestPageSceneLoad(scene, std::move(source));
    }
    void Unload() override {
        if (controller->GetIsSceneLoaded(scene->SceneName())->Value()) controller->RequestGoBack();
    }
    const std::shared_ptr<IScene>& Scene() const override { return scene; }

private:
    std::shared_ptr<PageSceneController> controller;
    std::shared_ptr<IScene> scene;
};

}  // namespace Qor::SceneManagement
