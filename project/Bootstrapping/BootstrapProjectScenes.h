#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/SceneManagementBootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// The game's scenes, bound by the scene-management bootstrapper's run (page and pop-up
// controllers, the scene manager over the bound IActionQueue, then the initial page). In binding
// order, none with screen transitions and none kept partly loaded when it leaves:
//
//   "s_GamePage"             page; not closed by the back gesture; the initial page
//   "s_ShopPage"             page; closed by the back gesture
//   "s_IdlePopUp"            pop-up, Delayed: waits behind the open pop-ups
//   "s_SettingsPopUp", "s_RewardsPopUp", "s_NoAdsOfferPopUp", "s_GearChestPopUp"
//                            pop-ups, Immediate: shown at once, on top
//   "s_PopUpBackground"      the shared pop-up background
//   "s_Game"                 the battle: loaded exactly while the game page is
//   "s_OverlayText", "s_TopBar", "s_ScreenEffectsOverlay", "s_TooltipOverlay"
//                            always loaded
//   "s_IapRequestOverlay"    loaded while its manual loader is switched on
//
// Every pop-up is on layer 0 with load priority 0, is not closed by the back gesture and shows
// over the shared background. Pages, pop-ups and the manual overlay get a scene loader
// (ISceneLoader) under their name, through which features open them.
//
// One object serves every start-up attempt: each run binds everything anew in its container and
// remembers that run's game page.
class BootstrapProjectScenes final : public SceneManagement::SceneManagementBootstrapper {
public:
    BootstrapProjectScenes() = default;

    // Further scenes a launch binds after the game's own: pages closed by the back gesture, and
    // pop-ups shown at once (Immediate), on layer 0 like the others.
    std::vector<std::string> extraPages;
    std::vector<std::string> extraPopUps;

    // The game page of the latest run; null before the first.
    const std::shared_ptr<SceneManagement::IScene>& InitialPage() const noexcept {
        return initialPage;
    }

protected:
    void BindScenes(Platform::Tasks::CancellationToken token) override;
    std::shared_ptr<SceneManagement::IScene> GetInitialPage() override { return initialPage; }

private:
    std::shared_ptr<SceneManagement::IScene> initialPage;
};

}  // namespace Qor::Falvenor::Bootstrapping
