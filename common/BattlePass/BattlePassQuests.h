#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/BattlePass/BattlePassQuestController.h"
#include "common/BattlePass/IBattlePassController.h"
#include "common/BattlePass/Saving/BattlePassSaveData.h"
#include "common/Quests/FulfillableCondition.h"

namespace Qor::BattlePass {

// The container key of a battle pass's quest: the pass id and the quest id joined by "/".
// Every pass gets a quest for every quest configuration, so keying the quests by both ids lets
// several passes be installed side by side.
std::string BattlePassQuestKey(std::string_view battlePassId, std::string_view questId);

// The quests of one battle pass, one per quest configuration in the given order: each starts
// from its entry in the pass's record (state and progress; a missing entry is a new quest
// record, Fulfillable with progress 0), its condition made by `conditionFactory` from the
// configuration's condition and the saved progress, and it rewards the battle pass that
// `battlePass` holds when it is collected.
IBattlePassController::QuestList MakeBattlePassQuests(
    const std::vector<std::shared_ptr<const BattlePassQuestConfig>>& questConfigs,
    const BattlePassSaveData& record, Quests::IFulfillableConditionFactory& conditionFactory,
    const std::shared_ptr<BattlePassQuestController::BattlePassObservable>& battlePass);

}  // namespace Qor::BattlePass
