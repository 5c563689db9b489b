/*
 * Registers the game's scenes with the inherited binding methods in a fixed order: pages, pop-ups,
 * the shared pop-up background, then the scenes that are neither. The game page comes first
 * because its handle is stored in initialPage, which GetInitialPage returns and the battle scene's
 * binding reads further down. Names added by a launch are read on every run, so they must be in
 * place before it starts.
 */
#include "project/Bootstrapping/BootstrapProjectScenes.h"

#include <string>
#include <string_view>

#include "common/SceneManagement/LoadPopUpMode.h"
#include "project/Domain/Constants/SceneIds.h"

namespace Qor::Falvenor::Bootstrapping {

using SceneManagement::LoadPopUpMode;
using SceneManagement::PopUpSceneController;

namespace {

// Layer 0, load priority 0, not closed by the back gesture.
PopUpSceneController::PopUpSettings PopUpOnFirstLayer() {
    return PopUpSceneController::PopUpSettings(false, 0, 0);
}

}  // namespace

void BootstrapProjectScenes::BindScenes(Platform::Tasks::CancellationToken) {
    // Must be assigned before the battle scene is bound below, which dereferences it.
    initialPage =
        BindPage(std::string(SceneIds::Pages::Game), {.CanBeClosedWithBackGesture = false});
    for (const std::string_view name :
         {SceneIds::Pages::Shop, SceneIds::Pages::Hero, SceneIds::Pages::Gear})
        BindPage(std::string(name), {.CanBeClosedWithBackGesture = true});

    BindPopUp(std::string(SceneIds::PopUps::IdlePopUp), LoadPopUpMode::Delayed,
              PopUpOnFirstLayer());
    for (const std::string_view name :
         {SceneIds::PopUps::SettingsPopUp, SceneIds::PopUps::RewardsPopUp,
          SceneIds::PopUps::NoAdsOfferPopUp, SceneIds::PopUps::GearChestPopUp})
        BindPopUp(std::string(name), LoadPopUpMode::Immediate, PopUpOnFirstLayer());
    // Nothing here compares these names with the built-in ones, so they should differ from them.
    for (const std::string& name : extraPages) BindPage(name, {.CanBeClosedWithBackGesture = true});
    for (const std::string& name : extraPopUps)
        BindPopUp(name, LoadPopUpMode::Immediate, PopUpOnFirstLayer());
    BindPopUpBackground(std::string(SceneIds::PopUpBackground));

    // Passing the page's own flag, not a copied bool, lets the battle scene follow the page
    // without code of its own.
    BindScene(std::string(SceneIds::Game), initialPage->ShouldBeLoaded());
    for (const std::string_view name : {SceneIds::OverlayText, SceneIds::TopBar,
                                        SceneIds::ScreenEffectsOverlay, SceneIds::TooltipOverlay})
        BindScene(std::string(name), AlwaysLoaded());
    BindSceneWithManualLoader(std::string(SceneIds::IapRequestOverlay));
}

}  // namespace Qor::Falvenor::Bootstrapping
