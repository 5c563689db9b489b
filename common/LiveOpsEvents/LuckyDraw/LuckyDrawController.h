#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/LiveOpsEvents/LuckyDraw/ILuckyDrawController.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawControllerReactiveAsset.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/services/IRandom.h"

namespace Qor::LuckyDraw {

// A lucky draw over its configuration, run by a live-ops schedule. Make it with std::make_shared.
// Main thread only.
//
// The spin count s is the number of won slots; NextSpinCost is entry min(s, n - 1) of the n
// configured costs. IsNotificationActive is evaluated at construction and again whenever the
// amount of "hard-currency" changes, NextSpinCost changes or the number of won slots changes:
// true exactly when the startable condition holds, a slot is left to win and the inventory can
// afford every item of NextSpinCost.
//
// TrySpin(spinAction), an empty spinAction being an ArgumentNullException "spinAction":
//   1. While an earlier spin of this draw is still running, completes with false and changes
//      nothing.
//   2. When no slot can be won (every slot is won, or the slots left all weigh 0 or less), fails
//      with InvalidOperationException "No lucky draw item was selected." before anything is
//      charged.
//   3. Takes the floored amount (to a 32-bit integer) of the first item of NextSpinCost from the
//      inventory, with the sink Config().Id; further items of the entry are not charged. A
//      refusal completes with false and changes nothing.
//   4. total = the weights of the slots left, added in slot order (32-bit floats); r =
//      random.Range(0, total), both ends possible. Walking the slots left in order, the first
//      whose running sum exceeds r (r < sum) is chosen; a roll of the whole total chooses the
//      last slot left that weighs more than 0. A slot of weight 0 or less is never chosen.
//   5. Awaits spinAction(slot). Its failure fails the spin: the payment stays taken and the slot
//      is not won.
//   6. Reads the slot's processed rewards, raises OnSlotClaimed with the slot, adds the rewards
//      to the inventory with no source text, and then appends the slot to ClaimedSlots (and with
//      it SpinsSinceEventStart, NextSpinCost and IsNotificationActive change). Completes with
//      true. A draw destroyed while spinAction runs completes with false and grants nothing.
//
// GetRewardsForSlot reads each item of the slot through the pipeline with IsClaimed telling
// whether the slot is among the won slots when the read starts. A slot outside the board is an
// ArgumentOutOfRangeException "slot", for GetRarityForSlot too.
class LuckyDrawController final : public ILuckyDrawController,
                                  public LiveOpsEvents::ILiveOpsEventController,
                                  public std::enable_shared_from_this<LuckyDrawController> {
public:
    static constexpr const char* NotificationCurrencyId = "hard-currency";

    // ArgumentNullException "config", "activeLuckyDraw", "playerInventory", "startableCondition",
    // "luckyDrawSceneLoader" or "random" for a missing one; ArgumentException (parameter
    // "config") "A lucky draw needs at least one cost per spin." for a configuration without
    // costs and "Every cost per spin of a lucky draw needs an item." for a cost without items
    // (a spin charges the first item of its cost). The won slots are copied in their order.
    LuckyDrawController(
        std::shared_ptr<const LuckyDrawConfig> config,
        std::shared_ptr<LuckyDrawControllerReactiveAsset> activeLuckyDraw,
        std::vector<std::int32_t> claimedSlots, std::shared_ptr<Items::IInventory> playerInventory,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> startableCondition,
        std::shared_ptr<SceneManagement::ISceneLoader> luckyDrawSceneLoader,
        std::shared_ptr<Platform::Services::IRandom> random);
    LuckyDrawController(const LuckyDrawController&) = delete;
    LuckyDrawController& operator=(const LuckyDrawController&) = delete;
    ~LuckyDrawController() override;

    const LuckyDrawConfig& Config() const override { return *config; }
    Platform::Tasks::Task<bool> TrySpin(SpinAction spinAction) override;
    Platform::Rx::IReadOnlyReactiveProperty<CostItems>& NextSpinCost() override {
        return nextSpinCost;
    }
    Platform::Rx::IReadOnlyReactiveCollection<std::int32_t>& ClaimedSlots() override {
        return claimedSlots;
    }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SpinsSinceEventStart() override {
        return spinsSinceEventStart;
    }
    Platform::Rx::IObservable<std::int32_t>& OnSlotClaimed() override { return onSlotClaimed; }
    ProcessingPipelines::IProcessingPipeline<LuckyDrawProcessingReward>& RewardsProcessingPipeline()
        override {
        return rewardsProcessingPipeline;
    }
    Platform::Rx::IReadOnlyReactiveProperty<SlotRewards>& GetRewardsForSlot(
        std::int32_t slot) override;
    LuckyDrawItemConfig::Rarity GetRarityForSlot(std::int32_t slot) const override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() override {
        return isNotificationActive;
    }
    bool ShowInDefaultEventsUI() const override { return true; }
    const std::string& Title() const override { return config->Title; }
    const Platform::UI::Sprite& Icon() const override { return config->Icon; }
    void OnEventEnable() override {}
    // Clears the won slots: the spin count returns to 0 and NextSpinCost to the first entry.
    void OnEventRestarted() override;
    void OnEventDisable() override {}
    // Makes this draw the holder's value (while the holder lives; the draw holds it weakly),
    // then asks the scene loader for the page.
    void OpenEvent() override;

    bool IsSpinning() const noexcept { return spinning; }

private:
    using Weak = std::weak_ptr<LuckyDrawController>;

    static Platform::Tasks::Task<bool> Spin(Weak self, SpinAction spinAction);
    void CheckSlot(std::int32_t slot) const;
    bool IsClaimed(std::int32_t slot) const;
    std::vector<ItemPointer> ProcessRewards(std::int32_t slot);
    SlotRewards MakeSlotRewards(std::int32_t slot);
    void RefreshSlotRewards();
    void EvaluateNotification();

    LuckyDrawProcessingReward processingReward;
    // Held weakly: the holder keeps the opened controller, so a strong reference back would
    // keep both alive for good.
    std::weak_ptr<LuckyDrawControllerReactiveAsset> activeLuckyDraw;
    std::shared_ptr<Items::IInventory> playerInventory;
    std::shared_ptr<SceneManagement::ISceneLoader> luckyDrawSceneLoader;
    std::shared_ptr<const LuckyDrawConfig> config;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> startableCondition;
    std::shared_ptr<Platform::Services::IRandom> random;
    // One list of shared items per configured cost entry, so equal entries compare equal.
    std::vector<CostItems> costs;
    Platform::Rx::ReactiveProperty<CostItems> nextSpinCost;
    Platform::Rx::ReactiveProperty<bool> isNotificationActive{false};
    Platform::Rx::ReactiveCollection<std::int32_t> claimedSlots;
    std::map<std::int32_t, std::unique_ptr<Platform::Rx::ReactiveProperty<SlotRewards>>>
        rewardsForSlots;
    ProcessingPipelines::ProcessingPipeline<LuckyDrawProcessingReward> rewardsProcessingPipeline;
    Platform::Rx::ReactiveProperty<std::int32_t> spinsSinceEventStart;
    Platform::Rx::Subject<std::int32_t> onSlotClaimed;
    bool spinning = false;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::LuckyDraw
