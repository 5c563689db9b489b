/*
 * Turns quest configurations and one saved record into controllers: each configuration looks up
 * its saved entry by quest id, and entries without a configuration are ignored.
 */
#include "common/BattlePass/BattlePassQuests.h"

#include "common/BigNumbers/Saving/PackedBigDouble.h"

namespace Qor::BattlePass {

// Pass "p" and quest "q" give "p/q".
std::string BattlePassQuestKey(std::string_view battlePassId, std::string_view questId) {
    std::string key;
    key.reserve(battlePassId.size() + 1 + questId.size());
    key.append(battlePassId).append("/").append(questId);
    return key;
}

IBattlePassController::QuestList MakeBattlePassQuests(
    const std::vector<std::shared_ptr<const BattlePassQuestConfig>>& questConfigs,
    const BattlePassSaveData& record, Quests::IFulfillableConditionFactory& conditionFactory,
    const std::shared_ptr<BattlePassQuestController::BattlePassObservable>& battlePass) {
    IBattlePassController::QuestList quests;
    quests.reserve(questConfigs.size());
    for (const auto& config : questConfigs) {
        Quests::QuestSaveData saved;
        // Find gives null for a missing id, and an entry can itself be null; either way saved
        // keeps its defaults. The entry is copied, so later steps leave the record unchanged.
        if (const auto* entry = record.QuestSaveData.Find(config->Id); entry && *entry)
            saved = **entry;
        auto condition = conditionFactory.Create(
            config->Condition, BigNumbers::PackedBigNumberExtensions::ToBigNumber(saved.Progress));
        quests.push_back(std::make_shared<BattlePassQuestController>(config, battlePass,
                                                                     saved.State, condition));
    }
    return quests;
}

}  // namespace Qor::BattlePass
