#pragma once
#include <memory>

#include "common/Ads/TimedAdPlacements/TimedAdPlacement.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Falvenor::AdPlacements {

class IInstantIncomeTimedAdPlacement : public virtual TimedAdPlacements::ITimedAdPlacement {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<Items::IReadOnlyInventory::ItemPointer>&
    Reward() = 0;
};

// The timed offer of instant income: always activatable, active for 60 s, priority 0; a watched
// advertisement adds 1000 "soft-currency" to the player's inventory and shows it in the rewards
// pop-up (not waiting for the pop-up to close).
class InstantIncomeTimedAdPlacement final : public TimedAdPlacements::TimedAdPlacement,
                                            public IInstantIncomeTimedAdPlacement {
public:
    static constexpr float ActiveSeconds = 60;
    static constexpr double RewardAmount = 1000;

    // Null arguments: ArgumentNullException.
    InstantIncomeTimedAdPlacement(
        std::shared_ptr<Ads::IRewardedAd> rewardedAd,
        std::shared_ptr<Items::IInventory> playerInventory,
        std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController);

    Platform::Rx::IReadOnlyReactiveProperty<Items::IReadOnlyInventory::ItemPointer>& Reward()
        override {
        return reward;
    }
    bool CanBeActivated() override { return true; }
    float ActiveTimeInSeconds() override { return ActiveSeconds; }
    void StartRewards() override {}

protected:
    void OnSuccessfulWatch() override;

private:
    std::shared_ptr<Items::IInventory> playerInventory;
    std::shared_ptr<Items::IRewardsPopUpController> rewardsPopUpController;
    Platform::Rx::ReactiveProperty<Items::IReadOnlyInventory::ItemPointer> reward;
};

}  // namespace Qor::Falvenor::AdPlacements
