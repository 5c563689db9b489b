#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/DailyLoginRewards/DailyLoginRewardsConfig.h"
#include "common/DailyLoginRewards/IDailyLoginRewardsController.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::DailyLoginRewards {

// The daily login rewards over a saved index and last claim date. Make it with std::make_shared.
// Main thread only; Initialize and ClaimReward need the current frame loop.
//
// Initialize: when the last claim lies on an earlier local day (the zero date of a new record
// always does), an index of 7 or more becomes 0 and the reward is claimable at once. Otherwise
// the countdown runs: it takes the next local midnight after now and compares the time
// provider's wall clock with it once a frame (at the Update point), so a frame loop that was
// paused in the background, a time scale, or a clock that jumped forward still ends it at the
// first frame at or after that midnight. Then an index of 7 or more becomes 0 and the reward is
// claimable. A last claim in the future (the clock was set back) waits for the next midnight.
//
// ClaimReward:
//   1. When the reward is not claimable, or another claim is still waiting for its pop-up, the
//      error "Reward is not claimable" is logged and nothing changes: one claimable day gives
//      one reward, however many claims overlap.
//   2. An index past the configured rewards fails the claim with ArgumentOutOfRangeException
//      "index" before anything is shown or given.
//   3. The reward at the index is shown in the rewards pop-up, with no title; the claim waits
//      until the pop-up has closed (the reward stays claimable meanwhile).
//   4. OnRewardClaimed is raised with that reward; then its items are added to the inventory in
//      order, with no source text.
//   5. The last claim date becomes the time provider's now, the reward stops being claimable,
//      the index goes up by 1 and the countdown to the next midnight starts.
// A pop-up that ends canceled ends the claim canceled and gives nothing. The index reaches 7
// after the seventh reward; the wrap to 0 happens when the next day's reward becomes claimable,
// so the pop-up and the inventory never see index 7.
//
// Dispose (and destruction) cancels a running countdown and ends the subscriptions.
class DailyLoginRewardsController final
    : public IDailyLoginRewardsController,
      public IInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<DailyLoginRewardsController> {
public:
    static constexpr std::int32_t CycleLength = 7;

    // ArgumentNullException "dailyRewardsConfig", "timeProvider", "playerInventory" or
    // "rewardsPopUpController" for a missing one. The rewards are copied from the configuration.
    DailyLoginRewardsController(
        std::shared_ptr<const DailyLoginRewardsConfig> dailyRewardsConfig,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<Items::IInventory> playerInventory,
        Platform::DateTimeOffset lastClaimedDate, std::int32_t currentRewardIndex,
        std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController);
    DailyLoginRewardsController(const DailyLoginRewardsController&) = delete;
    DailyLoginRewardsController& operator=(const DailyLoginRewardsController&) = delete;
    ~DailyLoginRewardsController() override;

    const std::vector<Items::SerializableInventoryItemCollection>& AllDailyRewards()
        const override {
        return rewards;
    }
    Platform::Tasks::Task<void> ClaimReward() override;
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentRewardIndex() override {
        return currentRewardIndex;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsClaimable() override { return isClaimable; }
    Platform::Rx::IObservable<Items::SerializableInventoryItemCollection>& OnRewardClaimed()
        override {
        return onRewardClaimed;
    }

    // The date of the last real claim (a wrap of the index to 0 leaves it as it is).
    Platform::DateTimeOffset LastClaimedDate() const noexcept { return lastClaimedDate; }

    void Initialize() override;
    void Dispose() override;

private:
    using Weak = std::weak_ptr<DailyLoginRewardsController>;

    static Platform::Tasks::Task<void> Claim(Weak self, Platform::Tasks::CancellationToken token);
    static Platform::Tasks::Task<void> Countdown(
        Weak self, std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        Platform::DateTimeOffset midnight, Platform::Tasks::CancellationToken token);
    void StartCountdown();
    void BecomeClaimable();

    Platform::Rx::ReactiveProperty<std::int32_t> currentRewardIndex;
    Platform::Rx::Subject<Items::SerializableInventoryItemCollection> onRewardClaimed;
    Platform::Rx::ReactiveProperty<bool> isClaimable{false};
    Platform::Rx::CompositeDisposable subscriptions;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Items::IInventory> playerInventory;
    std::vector<Items::SerializableInventoryItemCollection> rewards;
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController;
    Platform::DateTimeOffset lastClaimedDate;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
    // Cancels the running countdown only; replaced at each start.
    std::optional<Platform::Tasks::CancellationSource> countdownSource;
    bool claimInProgress = false;
};

}  // namespace Qor::DailyLoginRewards
