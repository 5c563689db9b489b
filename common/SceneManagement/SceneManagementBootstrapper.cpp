/*
 * Assembles the controllers, scene records, loaders and scene manager of one start-up run.
 * RunInternal first creates the two controllers, because the binding functions called from
 * BindScenes ask them for load flags. Those functions put scenes into the container and also
 * gather pages, pop-ups and the background in members. Once binding is over, the manager is built
 * over the bound scenes and the gathered members are handed to the controllers. A flag is shared
 * by its scene record and the controller or loader that made or received it, which is how a
 * request reaches the manager.
 */
#include "common/SceneManagement/SceneManagementBootstrapper.h"

#include <utility>

#include "common/ActionQueue/IActionQueue.h"
#include "common/SceneManagement/EngineSceneLoadingController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/SceneManagement/ManualSceneLoader.h"
#include "common/SceneManagement/PageSceneLoader.h"
#include "common/SceneManagement/PopUpSceneLoader.h"
#include "common/SceneManagement/Scene.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/EngineHandle.h"

namespace Qor::SceneManagement {

Platform::Tasks::Task<void> SceneManagementBootstrapper::RunInternal(
    Platform::Tasks::CancellationToken token) {
    // These members outlive a run; left uncleared, a second run would hand over scenes of the
    // first, and BindPopUpBackground would throw on its first call.
    pages.clear();
    popUps.clear();
    popUpBackground.reset();
    const auto engine = Get<Platform::Engine::EngineHandle>();
    // Made before the page controller, which takes it as a constructor argument.
    popUpSceneController =
        Bind<PopUpSceneController>(std::make_shared<PopUpSceneController>(engine));
    pageSceneController = std::make_shared<PageSceneController>(popUpSceneController, engine);
    Bind<IPageSceneController>(pageSceneController);
    BindScenes(token);
    // Must follow BindScenes, since a scene bound later would be missing from the manager's list.
    // With two pages, one pop-up and a background as the only bound scenes, this yields four,
    // while pages holds two entries and popUps one.
    std::vector<std::shared_ptr<IScene>> scenes = GetAll<IScene>();
    auto loadingController = std::make_shared<EngineSceneLoadingController>(engine);
    auto actionQueue = Get<ActionQueues::IActionQueue>();
    sceneManager = Bind<QorSceneManager>(
        std::make_shared<QorSceneManager>(std::move(scenes), loadingController, actionQueue));
    // SetUp comes last because it needs the filled lists and the manager; GetInitialPage is also
    // called only now, so it can return a page that BindScenes created.
    pageSceneController->SetUp(pages, sceneManager, GetInitialPage());
    popUpSceneController->SetUp(popUpBackground, popUps,
                                sceneManager->IsAnySceneLoadingOrUnloading());
    return Platform::Tasks::CompletedTask();
}

std::shared_ptr<IScene> SceneManagementBootstrapper::BindScene(
    const std::string& sceneName, IScene::Flag shouldBeLoaded, bool neverFullyUnload,
    std::shared_ptr<IScreenTransition> showTransition,
    std::shared_ptr<IScreenTransition> hideTransition, bool hasOwnBackground) {
    auto scene = std::make_shared<Scene>(sceneName, std::move(shouldBeLoaded), neverFullyUnload,
                                         std::move(showTransition), std::move(hideTransition),
                                         hasOwnBackground);
    return Bind<IScene>(scene, Key(sceneName));
}

std::shared_ptr<IScene> SceneManagementBootstrapper::BindSceneWithManualLoader(
    const std::string& sceneName, bool neverFullyUnload,
    std::shared_ptr<IScreenTransition> showTransition,
    std::shared_ptr<IScreenTransition> hideTransition) {
    // One flag goes to both the scene and its loader, so what the loader writes is what the
    // manager observes.
    auto isLoaded = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    auto scene = BindScene(sceneName, isLoaded, neverFullyUnload, std::move(showTransition),
                           std::move(hideTransition), true);
    Bind<ISceneLoader>(std::make_shared<ManualSceneLoader>(scene, isLoaded), Key(sceneName));
    return scene;
}

std::shared_ptr<IScene> SceneManagementBootstrapper::BindPage(
    const std::string& sceneName, PageSceneController::PageSettings settings, bool neverFullyUnload,
    std::shared_ptr<IScreenTransition> showTransition,
    std::shared_ptr<IScreenTransition> hideTransition) {
    auto scene =
        BindScene(sceneName, pageSceneController->GetIsSceneLoaded(sceneName), neverFullyUnload,
                  std::move(showTransition), std::move(hideTransition), true);
    // Reached only when BindScene succeeded: a name that is already bound throws there and leaves
    // no entry in pages.
    pages.emplace_back(scene, settings);
    Bind<ISceneLoader>(std::make_shared<PageSceneLoader>(pageSceneController, scene),
                       Key(sceneName));
    return scene;
}

std::shared_ptr<IScene> SceneManagementBootstrapper::BindPopUp(
    const std::string& sceneName, LoadPopUpMode mode, PopUpSceneController::PopUpSettings settings,
    bool neverFullyUnload, std::shared_ptr<IScreenTransition> showTransition,
    std::shared_ptr<IScreenTransition> hideTransition, bool hasOwnBackground) {
    // The flag belongs to the pop-up controller under this name; the mode goes only to the loader,
    // so other callers of the controller can pick their own.
    auto scene =
        BindScene(sceneName, popUpSceneController->GetIsSceneLoaded(sceneName), neverFullyUnload,
                  std::move(showTransition), std::move(hideTransition), hasOwnBackground);
    popUps.emplace_back(scene, settings);
    Bind<ISceneLoader>(std::make_shared<PopUpSceneLoader>(popUpSceneController, scene, mode),
                       Key(sceneName));
    return scene;
}

std::shared_ptr<IScene> SceneManagementBootstrapper::BindPopUpBackground(
    const std::string& sceneName, std::shared_ptr<IScreenTransition> showTransition,
    std::shared_ptr<IScreenTransition> hideTransition) {
    // Checked before binding, so a refused second background leaves the container and the first
    // one untouched.
    if (popUpBackground)
        throw Platform::InvalidOperationException("PopUp background scene is already bound.");
    // The background joins the bound scenes but not popUps; the controller receives it as a
    // separate SetUp argument.
    popUpBackground = BindScene(sceneName, popUpSceneController->GetIsSceneLoaded(sceneName), true,
                                std::move(showTransition), std::move(hideTransition), true);
    return popUpBackground;
}

}  // namespace Qor::SceneManagement
