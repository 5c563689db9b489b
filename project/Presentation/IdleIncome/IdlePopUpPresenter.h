#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/Inventory/Presentation/InventoryItemAmountPresenter.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/core/Vector3.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "project/Domain/IdleIncome/IIdleIncomeController.h"

namespace Qor::Falvenor::IdleIncome::Presentation {

// The content of the idle pop-up "s_IdlePopUp": what the player earned while away. When the
// model is set (an absent model leaves the pop-up as it is) the values are read once:
//  - RewardPresenter: "soft-currency" with the controller's last idle reward;
//  - TimerText: slot 0 the current idle time, slot 1 the maximum idle time, both in the short
//    duration form ("1h 30m");
//  - IdleTimeSlider: current idle seconds / maximum idle seconds; with a maximum of 0 (the
//    current time is then capped to 0 too) the bar is full rather than a division by zero;
//  - each of CloseButtons, while the scene takes input: flies the reward's icons, then claims it;
//  - WatchAdButton, while the scene takes input and keeping it from input until done: takes the
//    reward as it is at the click, awaits the doubling advertisement and, when it was watched,
//    flies the icons of twice that reward. A failed advertisement flies nothing and leaves the
//    pop-up open.
// The icons fly through the flying-icons controller's holder: "soft-currency" with the amount,
// from the world position of FlyingIconsSource (SetSourceToWorld maps it otherwise).
// All click subscriptions are model subscriptions.
class IdlePopUpPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                     std::shared_ptr<IIdleIncomeController>> {
public:
    // --- scene data ---
    void SetFlyingIconsController(
        std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> value) {
        flyingIconsController = std::move(value);
    }
    Items::InventoryItemAmountPresenter& RewardPresenter() noexcept { return rewardPresenter; }
    void SetTimerText(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        timerText = std::move(view);
    }
    void SetIdleTimeSlider(Platform::Engine::WeakRef<Platform::UI::Slider> slider) {
        idleTimeSlider = std::move(slider);
    }
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& CloseButtons() noexcept {
        return closeButtons;
    }
    void SetWatchAdButton(Platform::Engine::WeakRef<Platform::UI::Button> button) {
        watchAdButton = std::move(button);
    }
    void SetFlyingIconsSource(Platform::Engine::WeakRef<Platform::Engine::Node> node) {
        flyingIconsSource = std::move(node);
    }
    // The world position the icons fly from, given the source node (default: its Position()).
    void SetSourceToWorld(std::function<Platform::Vector3(Platform::Engine::Node&)> map) {
        sourceToWorld = std::move(map);
    }

    // The slider's fill for `current` of `max`.
    static float IdleTimeFill(Platform::TimeSpan current, Platform::TimeSpan max);

protected:
    void OnModelChanged(const std::shared_ptr<IIdleIncomeController>& model) override;

private:
    static Platform::Tasks::Task<void> WatchAd(Platform::Engine::WeakRef<IdlePopUpPresenter> self,
                                               std::weak_ptr<IIdleIncomeController> controller);
    void FlyIcons(const BigDouble& amount);

    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
    Items::InventoryItemAmountPresenter rewardPresenter;
    Platform::Engine::WeakRef<Qor::UI::TextView> timerText;
    Platform::Engine::WeakRef<Platform::UI::Slider> idleTimeSlider;
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> closeButtons;
    Platform::Engine::WeakRef<Platform::UI::Button> watchAdButton;
    Platform::Engine::WeakRef<Platform::Engine::Node> flyingIconsSource;
    std::function<Platform::Vector3(Platform::Engine::Node&)> sourceToWorld;
};

}  // namespace Qor::Falvenor::IdleIncome::Presentation
