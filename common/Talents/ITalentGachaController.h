#pragma once
#include <optional>

#include "common/Initalizables/Object.h"
#include "common/Talents/TalentGachaConfig.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Talents {

// A talent gacha: paid rolls as often as the cost can be paid, one free roll with an
// advertisement per calendar day.
class ITalentGachaController : public virtual Object {
public:
    virtual const TalentGachaConfig& Config() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanAffordToRoll() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& CanRollWithAd() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& LastAdRollTime() = 0;
    // Zero while the free roll is available, else the time until midnight.
    virtual Platform::TimeSpan GetTimeUntilNextAdUnlock() const = 0;
    // Pays the cost and rolls; false (and no item) when the cost cannot be paid.
    virtual bool TryRoll(std::optional<TalentGachaConfig::Item>& rolledItem) = 0;
    // Shows the advertisement and rolls on success; no item when it was not watched.
    virtual Platform::Tasks::Task<std::optional<TalentGachaConfig::Item>> RollWithAd() = 0;
};

}  // namespace Qor::Talents
