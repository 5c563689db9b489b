#pragma once
#include <cstdint>
#include <vector>

#include "common/Initalizables/Object.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::DailyLoginRewards {

// One reward per local calendar day, walking through a cycle of seven rewards. A day without a
// claim does not reset the cycle: the next claim takes the next reward.
class IDailyLoginRewardsController : public virtual Object {
public:
    // The rewards of the cycle, in order, as the configuration gave them.
    virtual const std::vector<Items::SerializableInventoryItemCollection>& AllDailyRewards()
        const = 0;
    // Shows the current reward in the rewards pop-up and, once the pop-up has closed, gives it.
    virtual Platform::Tasks::Task<void> ClaimReward() = 0;
    // The index of the next reward to claim, 0 to 7 (7 only between the claim of the seventh
    // reward and the next day).
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentRewardIndex() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsClaimable() = 0;
    // Raised with the claimed reward after its pop-up has closed, before its items are added.
    virtual Platform::Rx::IObservable<Items::SerializableInventoryItemCollection>&
    OnRewardClaimed() = 0;

protected:
    IDailyLoginRewardsController() = default;
};

}  // namespace Qor::DailyLoginRewards
