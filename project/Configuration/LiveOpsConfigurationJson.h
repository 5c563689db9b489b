#pragma once
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/BattlePass/BattlePassConfig.h"
#include "common/BattlePass/BattlePassQuestConfig.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfig.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"
#include "project/Configuration/ConfigurationJson.h"

namespace Qor::Falvenor::Configuration {

// The configuration files of the lucky wheels, the lucky draws and the battle pass (only the
// configuration's reader and writer include this header: it brings the JSON library).
//
//   lucky-wheels.json   an array of wheels: {"Id", "CostPerSpin": item, "AdSpinAmount",
//                       "FreeSpinAmount", "Rewards": [{"RewardItems": [item, ...], "Weight",
//                       "IsHighlighted"}, ...]}
//   lucky-draws.json    {"configs": [{"Id", "Title", "MainRewardItemId", "CostPerSpin":
//                       [[item, ...], ...], "Items": [{"Rewards": [item, ...], "Weight",
//                       "ItemRarity": "Rare" | "Epic" | "Legendary"}, ...]}, ...]}
//   battle-pass.json    {"Id", "Title", "RequiredProgressPerLevel": [integer, ...], "Tracks":
//                       [{"IsUnlockedByDefault", "ProductId", "RewardsPerLevel": [[item, ...],
//                       ...]}, ...], "RepeatableRewards": [item, ...],
//                       "RepeatableRewardsRequiredProgress"}
//   battle-pass-quests.json  {"Quests": [{"Id", "GroupId", "Reset": "BattlePass" | "Daily" |
//                       "Weekly", "ShowOrder", "RewardedBattlePassProgress", "Event":
//                       "EnemyDefeated" | "StageCleared" | "ChestOpened" | "LevelGained",
//                       "RequiredAmount", "Description"}, ...]} (a quest counts one kind of the
//                       game's events, Quests::GameQuestConditionConfig)
// where an item is {"UniqueId", "Amount"}. Icons, titles of wheels and advertisement placements
// are not part of the files. A track's "ProductId" is the id of the consumable store product that
// unlocks it, "" for none; the read track holds a purchase asset of that id without a product
// (the store makes the product when it is installed).
//
// Checks: ids are not empty and unique within their file; amounts and weights are not negative;
// spin amounts are whole numbers of at least 0; a draw has at least one cost and each cost at
// least one item (its first item is what a spin charges); the battle pass's id is not empty, its
// repeatable progress is at least 0 and the read configuration passes BattlePassConfig::Validate
// (its message, at the file's root); a quest's progress reward is at least 0 and its required
// amount above 0.
nlohmann::ordered_json LuckyWheelsJson(const LiveOpsEvents::LuckyWheel::LuckyWheelConfigList& list);
nlohmann::ordered_json LuckyDrawsJson(const LuckyDraw::LuckyDrawConfigCollection& collection);

nlohmann::ordered_json BattlePassJson(const BattlePass::BattlePassConfig& config);
// Every quest's condition must be a Quests::GameQuestConditionConfig (InvalidOperationException
// "Quest <id> does not count a game event" otherwise).
nlohmann::ordered_json BattlePassQuestsJson(
    const std::vector<std::shared_ptr<const BattlePass::BattlePassQuestConfig>>& quests);

std::shared_ptr<LiveOpsEvents::LuckyWheel::LuckyWheelConfigList> ReadLuckyWheels(
    const ConfigurationValue& root);
std::shared_ptr<LuckyDraw::LuckyDrawConfigCollection> ReadLuckyDraws(
    const ConfigurationValue& root);
std::shared_ptr<BattlePass::BattlePassConfig> ReadBattlePass(const ConfigurationValue& root);
std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfig>> ReadBattlePassQuests(
    const ConfigurationValue& root);

}  // namespace Qor::Falvenor::Configuration
