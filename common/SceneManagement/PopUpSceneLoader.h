/*
 * Binds one pop-up scene and one load mode to the pop-up controller, so that callers can open and
 * close it through the general loader interface without knowing about layers or modes.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/LoadPopUpMode.h"
#include "common/SceneManagement/PopUpSceneController.h"

namespace Qor::SceneManagement {

// Pushes its pop-up onto its layer's stack in the loader's mode; Unload removes it.
class PopUpSceneLoader final : public ISceneLoader {
public:
    PopUpSceneLoader(std::shared_ptr<PopUpSceneController> controller,
                     std::shared_ptr<IScene> scene, LoadPopUpMode mode)
        : controller(std::move(controller)), scene(std::move(scene)), mode(mode) {}

    void Load(std::optional<std::string> source = std::nullopt) override {
        controller->Load(scene, mode, std::move(source));
    }
    // The controller finds the entry by pointer, so this has to pass the same scene object that
    // Load passed.
    void Unload() override { controller->Unload(scene); }
    const std::shared_ptr<IScene>& Scene() const override { return scene; }
    LoadPopUpMode Mode() const noexcept { return mode; }

private:
    std::shared_ptr<PopUpSceneController> controller;
    std::shared_ptr<IScene> scene;
    LoadPopUpMode mode;
};

}  // namespace Qor::SceneManagement
