#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "common/Quests/IFulfillableConditionConfig.h"

namespace Qor::BattlePass {

// One battle-pass quest: what it counts, the progress its collection adds to the battle pass,
// and when it starts over.
struct BattlePassQuestConfig {
    // BattlePass: only when the battle pass restarts; Daily: every local calendar day; Weekly:
    // seven calendar days after the last weekly reset.
    enum class ResetMode : std::int32_t { BattlePass = 0, Daily = 1, Weekly = 2 };

    std::string Id;
    // Quests with the same non-empty group id form a chain shown one at a time.
    std::string GroupId;
    std::int32_t RewardedBattlePassProgress = 0;
    std::shared_ptr<const Quests::IFulfillableConditionConfig> Condition;
    ResetMode Reset = ResetMode::BattlePass;
    std::int32_t ShowOrder = 0;
};

}  // namespace Qor::BattlePass
