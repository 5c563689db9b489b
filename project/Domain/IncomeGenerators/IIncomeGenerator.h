#pragma once
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/Object.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "project/Domain/LevelUpgrades/ILevelUpgrade.h"

namespace Qor::Falvenor::IncomeGenerators {

// A source of "soft-currency" that pays IncomePerTick into the player's inventory
// IncomeTicksPerSecond times a second while it is ticked.
class IIncomeGenerator : public virtual Object {
public:
    // The income source id ("LemonadeStand").
    virtual const std::string& Id() const = 0;
    // The upgrade that raises the generator's income and frequency (for the upgrade screen).
    virtual const std::shared_ptr<LevelUpgrades::ILevelUpgrade>& LevelUpgrade() const = 0;
    // The time accumulated since the last payout.
    virtual Platform::TimeSpan TimeSinceLastIncomeTick() const = 0;
    // One value per payout: the amount paid.
    virtual Platform::Rx::Observable<BigDouble> OnIncomeTick() = 0;
    // The amount of one payout and the payouts per second, each the result of its pipeline.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& IncomePerTick() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& IncomeTicksPerSecond() = 0;
};

}  // namespace Qor::Falvenor::IncomeGenerators
