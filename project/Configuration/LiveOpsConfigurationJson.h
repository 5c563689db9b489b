#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfig.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"
#include "project/Configuration/ConfigurationJson.h"

namespace Qor::Falvenor::Configuration {

// The configuration files of the lucky wheels and the lucky draws (only the configuration's
// reader and writer include this header: it brings the JSON library).
//
//   lucky-wheels.json   an array of wheels: {"Id", "CostPerSpin": item, "AdSpinAmount",
//                       "FreeSpinAmount", "Rewards": [{"RewardItems": [item, ...], "Weight",
//                       "IsHighlighted"}, ...]}
//   lucky-draws.json    {"configs": [{"Id", "Title", "MainRewardItemId", "CostPerSpin":
//                       [[item, ...], ...], "Items": [{"Rewards": [item, ...], "Weight",
//                       "ItemRarity": "Rare" | "Epic" | "Legendary"}, ...]}, ...]}
// where an item is {"UniqueId", "Amount"}. Icons, titles of wheels and advertisement placements
// are not part of the files.
//
// Checks: ids are not empty and unique within their file; amounts and weights are not negative;
// spin amounts are whole numbers of at least 0; a draw has at least one cost and each cost at
// least one item (its first item is what a spin charges).
nlohmann::ordered_json LuckyWheelsJson(const LiveOpsEvents::LuckyWheel::LuckyWheelConfigList& list);
nlohmann::ordered_json LuckyDrawsJson(const LuckyDraw::LuckyDrawConfigCollection& collection);

std::shared_ptr<LiveOpsEvents::LuckyWheel::LuckyWheelConfigList> ReadLuckyWheels(
    const ConfigurationValue& root);
std::shared_ptr<LuckyDraw::LuckyDrawConfigCollection> ReadLuckyDraws(
    const ConfigurationValue& root);

}  // namespace Qor::Falvenor::Configuration
