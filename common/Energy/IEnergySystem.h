#pragma once
#include <cstdint>

#include "common/Energy/EnergyConfig.h"
#include "common/Initalizables/Object.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Energy {

// A whole-number resource that regenerates one unit per recharge period up to a maximum, can be
// spent and added, and can be infinite for a while (spending then takes nothing). All times are
// UTC.
class IEnergySystem : public virtual Object {
public:
    virtual const EnergyConfig& Config() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& Energy() = 0;
    // The start of the current recharge period.
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    LastEnergyRefillTime() = 0;
    // EnergyRechargeTimeSeconds as a duration.
    virtual Platform::TimeSpan RefillDuration() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& HasInfiniteEnergy() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>&
    InfiniteEnergyEndTime() = 0;
    // RefillDuration minus the time since the last refill; negative when a refill is overdue.
    virtual Platform::TimeSpan GetTimeToNextRefill() const = 0;
    // The end of infinite energy minus now; negative after the end.
    virtual Platform::TimeSpan GetTimeUntilInfiniteEnergyEnds() const = 0;
    // Adds without a cap. A negative amount is an ArgumentException "Energy amount must be
    // positive".
    virtual void Add(std::int32_t energyAmount) = 0;
    // Takes the amount (nothing while energy is infinite). A negative amount is an
    // ArgumentException "Energy amount must be positive", more than the current energy one of
    // "Not enough energy to remove".
    virtual void Remove(std::int32_t energyAmount) = 0;
    // Extends infinite energy by `seconds` from its current end, or from now when it has ended.
    virtual void AddInfiniteEnergy(std::int32_t seconds) = 0;
    // Energy 0 and the refill time at the minimum, so regeneration refills to the maximum at its
    // next check. Infinite energy is untouched.
    virtual void Reset() = 0;
};

}  // namespace Qor::Energy
