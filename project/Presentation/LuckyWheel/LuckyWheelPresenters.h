#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/Inventory/RewardsPopUp/RewardsPopUpControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LiveOpsEventCollectionControllerReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/ILuckyWheelController.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/SceneManagement/SceneLoaderReactiveAsset.h"
#include "common/UI/TimeSpanView.h"
#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/Task.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace Qor::Falvenor::LuckyWheel::Presentation {

using WheelPointer = std::shared_ptr<LiveOpsEvents::LuckyWheel::ILuckyWheelController>;
using NodeRef = Platform::Engine::WeakRef<Platform::Engine::Node>;
using LabelRef = Platform::Engine::WeakRef<Platform::UI::Label>;
using ImageRef = Platform::Engine::WeakRef<Platform::UI::Image>;
using ButtonRef = Platform::Engine::WeakRef<Platform::UI::Button>;

// One slot of the wheel's rim: its first reward's icon and amount, and the marker that lights
// while the spin passes over it (and stays on the slot the spin ended on).
struct LuckyWheelSlotView {
    NodeRef root;
    ImageRef icon;
    LabelRef amount;
    NodeRef marker;
    // Shown on the slots the wheel's configuration highlights.
    NodeRef star;
};

// The wheel's pop-up: the slots of the holder's wheel, the spin button (the free spins left, or
// the price of a paid spin), the spin-with-ad button (the ad spins left), the time left in the
// wheel's event and the close button.
//
// A spin (TrySpin, or TrySpinWithAd once the advertisement was watched) makes the wheel roll a
// slot; the marker then runs round the rim for `laps` full turns and slows down onto the rolled
// slot over `spinSeconds` of the frame time (scaled), and the slot's rewards go to the rewards
// pop-up, whose closing grants them. While an advertisement plays or the marker runs, every
// button is blocked. However the pop-up goes (closed, unloaded, its wheel replaced), the flags
// clear, and a spin cut short still hands its rewards to the rewards pop-up. When the wheel's
// event ends the pop-up closes, after a running spin.
class LuckyWheelPopUpPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<WheelPointer> {
public:
    std::shared_ptr<SceneManagement::SceneLoaderReactiveAsset> sceneLoader;
    std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>
        liveOpsEventCollectionController;
    std::shared_ptr<Items::RewardsPopUpControllerReactiveAsset> rewardsPopUp;
    std::shared_ptr<Items::IInventoryItemPresentationProvider> presentationProvider;
    std::vector<LuckyWheelSlotView> slots;
    LabelRef title;
    // Each button's texts (a label and its shadow show the same words).
    ButtonRef spinButton;
    std::vector<LabelRef> spinLabels;
    ButtonRef adSpinButton;
    std::vector<LabelRef> adSpinLabels;
    ButtonRef closeButton;
    Platform::Engine::WeakRef<Qor::UI::TimeSpanView> timeRemainingView;
    float spinSeconds = 3.0f;
    std::int32_t laps = 2;

    bool IsSpinning() const noexcept { return spinning; }
    bool IsWaitingForAd() const noexcept { return waitingForAd; }
    // The slot the marker is on; -1 before the first spin.
    std::int32_t MarkedSlot() const noexcept { return marked; }
    // The text of the spin button for the wheel's current counts ("Spin (2 free)", "Spin: 10
    // Gems"), and of the ad button ("Watch ad (1 left)").
    std::string SpinText() const;
    std::string AdSpinText() const;

protected:
    void OnModelChanged(const WheelPointer& model) override;
    void OnModelChangedToNull() override;
    void OnUpdate() override;

private:
    static Platform::Tasks::Task<void> SpinWithAd(
        Platform::Engine::WeakRef<LuckyWheelPopUpPresenter> self, WheelPointer wheel);
    void OnRolled(std::int32_t index);
    void Mark(std::int32_t slot);
    void FinishSpin();
    void Reset();
    void Close();
    void UpdateButtons();
    void ShowSlots();

    WheelPointer wheel;
    bool spinning = false;
    bool waitingForAd = false;
    bool eventEnded = false;
    bool closing = false;
    std::int32_t marked = -1;
    std::int32_t rolled = -1;
    std::int32_t startSlot = 0;
    std::int32_t steps = 0;
    double elapsed = 0.0;
};

// The game page's entry to the lucky wheel: shows `buttonObject` while the wheel of the holder
// (or, before one was opened, the first wheel among the running events) has its event running;
// a click opens that wheel (its event's OpenEvent, which fills the holder and loads the pop-up).
class OpenLuckyWheelButtonActiveHandler final : public Platform::Engine::Component {
public:
    std::shared_ptr<LiveOpsEvents::LuckyWheel::LuckyWheelControllerReactiveAsset>
        luckyWheelController;
    std::shared_ptr<LiveOpsEvents::LiveOpsEventCollectionControllerReactiveAsset>
        liveOpsEventCollectionController;
    NodeRef buttonObject;
    ButtonRef button;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Evaluate();
    std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController> active;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Rx::Disposable activeSubscription;
};

}  // namespace Qor::Falvenor::LuckyWheel::Presentation
