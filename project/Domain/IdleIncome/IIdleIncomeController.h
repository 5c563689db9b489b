#pragma once
#include "common/BigNumbers/BigDouble.h"
#include "platform/core/TimeSpan.h"
#include "platform/tasks/Task.h"
#include "project/Domain/IdleIncome/IIdleIncomeLastClaim.h"

namespace Qor::Falvenor::IdleIncome {

// The income of the time away: offered in the idle pop-up when a session starts, claimed as it
// is or doubled by a rewarded advertisement. LastClaimedTime (of IIdleIncomeLastClaim) is the
// moment from which away time is measured.
class IIdleIncomeController : public IIdleIncomeLastClaim {
public:
    // The reward the open pop-up offers; 0 while none is open.
    virtual BigDouble LastIdleReward() const = 0;
    // The away time of the last check, capped at MaxIdleTime.
    virtual Platform::TimeSpan CurrentIdleTime() const = 0;
    virtual Platform::TimeSpan MaxIdleTime() const = 0;
    // Adds the reward to the inventory and closes the pop-up (InvalidOperationException "Idle pop
    // up is not loaded" when none is open).
    virtual void ClaimIdleReward() = 0;
    // Shows the doubling advertisement: true when it was watched (twice the reward added, the
    // pop-up closed), false when not (nothing paid, the pop-up stays). Fails with
    // InvalidOperationException "Idle pop up is not loaded" when no pop-up is open.
    virtual Platform::Tasks::Task<bool> WatchDoubleIncomeAd() = 0;
};

}  // namespace Qor::Falvenor::IdleIncome
