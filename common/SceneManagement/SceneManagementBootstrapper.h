#pragma once
#include <memory>
#include <optional>
#include <string>

#include "common/Bootstrap/Bootstrapper.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/LoadPopUpMode.h"
#include "common/SceneManagement/PageSceneController.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/SceneManagement/QorSceneManager.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::SceneManagement {

// Builds the whole scene system in the run's container, on the engine of the bound
// Platform::Engine::EngineHandle. A run, in order: forgets the pages, pop-ups and background of
// an earlier run; takes the engine (the container's "No value found for type {0} and key {1}"
// without one); creates the pop-up controller (bound under its own class) and the page controller
// (bound as IPageSceneController); calls BindScenes; collects every bound IScene; creates the
// engine loading controller and the scene manager (bound under its own class) over the bound
// IActionQueue; sets the page controller up with the pages, the
// manager and GetInitialPage(), and the pop-up controller with the background, the pop-ups and
// the manager's busy flag. Nothing loads during the run: the container initialises the pop-up
// controller, the page controller (which requests the initial page) and the manager, in that
// order, after the whole start-up.
//
// The binding functions are for BindScenes; each binds a Scene record as IScene under its name
// (the container's duplicate-key error for a name bound twice) and returns it. Pages and pop-ups
// get the flag their controller makes for their name and a loader bound as ISceneLoader under
// the name; the background gets no loader.
class SceneManagementBootstrapper : public Bootstrapping::Bootstrapper {
public:
    const std::shared_ptr<PageSceneController>& GetPageSceneController() const noexcept {
        return pageSceneController;
    }
    const std::shared_ptr<PopUpSceneController>& GetPopUpSceneController() const noexcept {
        return popUpSceneController;
    }
    const std::shared_ptr<QorSceneManager>& GetSceneManager() const noexcept {
        return sceneManager;
    }

protected:
    SceneManagementBootstrapper() = default;

    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;
    virtual void BindScenes(Platform::Tasks::CancellationToken token) = 0;
    virtual std::shared_ptr<IScene> GetInitialPage() = 0;

    std::shared_ptr<IScene> BindScene(const std::string& sceneName, IScene::Flag shouldBeLoaded,
                                      bool neverFullyUnload = false,
                                      std::shared_ptr<IScreenTransition> showTransition = nullptr,
                                      std::shared_ptr<IScreenTransition> hideTransition = nullptr,
                                      bool hasOwnBackground = true);
    // A scene switched by a ManualSceneLoader over a flag of its own, which starts false.
    std::shared_ptr<IScene> BindSceneWithManualLoader(
        const std::string& sceneName, bool neverFullyUnload = false,
        std::shared_ptr<IScreenTransition> showTransition = nullptr,
        std::shared_ptr<IScreenTransition> hideTransition = nullptr);
    std::shared_ptr<IScene> BindPage(const std::string& sceneName,
                                     PageSceneController::PageSettings settings,
                                     bool neverFullyUnload = false,
                                     std::shared_ptr<IScreenTransition> showTransition = nullptr,
                                     std::shared_ptr<IScreenTransition> hideTransition = nullptr);
    std::shared_ptr<IScene> BindPopUp(const std::string& sceneName, LoadPopUpMode mode,
                                      PopUpSceneController::PopUpSettings settings,
                                      bool neverFullyUnload = false,
                                      std::shared_ptr<IScreenTransition> showTransition = nullptr,
                                      std::shared_ptr<IScreenTransition> hideTransition = nullptr,
                                      bool hasOwnBackground = false);
    // Bound hidden, never fully unloaded. InvalidOperationException "PopUp background scene is
    // already bound." for a second one in the same run.
    std::shared_ptr<IScene> BindPopUpBackground(
        const std::string& sceneName, std::shared_ptr<IScreenTransition> showTransition = nullptr,
        std::shared_ptr<IScreenTransition> hideTransition = nullptr);

    // A flag that is true for good (for scenes that are always loaded, such as overlays).
    static IScene::Flag AlwaysLoaded() {
        return std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true);
    }

private:
    std::shared_ptr<PageSceneController> pageSceneController;
    std::shared_ptr<PopUpSceneController> popUpSceneController;
    std::shared_ptr<QorSceneManager> sceneManager;
    PageSceneController::Pages pages;
    PopUpSceneController::Settings popUps;
    std::shared_ptr<IScene> popUpBackground;
};

}  // namespace Qor::SceneManagement
