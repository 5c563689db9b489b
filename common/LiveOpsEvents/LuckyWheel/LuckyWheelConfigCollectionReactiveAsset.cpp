/*
 * Turns a parsed table into the list of wheel configurations. It works in two passes: the first
 * converts each record into a separate copy, and the second writes the copies into the live
 * objects and installs the new list. An exception during conversion therefore leaves the existing
 * wheels untouched.
 */
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"

#include <string>
#include <utility>

#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableItem.h"
#include "platform/core/Exceptions.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

void LuckyWheelConfigCollectionReactiveAsset::Import(const Parsing::Table& table) {
    const auto& items = table.GetTableItems("Id");
    const LuckyWheelConfigList* current = DefaultValue().get();
    // Each record's wheel: the one to update (or null for a new one) and its imported values.
    std::vector<std::pair<std::shared_ptr<LuckyWheelConfig>, LuckyWheelConfig>> imported;
    for (const auto& [key, item] : items) {
        std::shared_ptr<LuckyWheelConfig> target;
        // Null entries in the current list are skipped, and the first wheel with a matching id is
        // the one updated.
        if (current)
            for (const auto& wheel : *current)
                if (wheel && wheel->Id == key) {
                    target = wheel;
                    break;
                }
        // Starting from a copy of the existing wheel preserves the fields the table has no column
        // for.
        LuckyWheelConfig wheel = target ? *target : LuckyWheelConfig{};
        wheel.Id = item.Get<std::string>("Id");
        wheel.CostPerSpin = item.Get<Items::SerializableInventoryItem>("CostPerSpin");
        (void)item.Get<float>("AdCooldownInSeconds");
        wheel.AdSpinAmount = item.Get<std::int32_t>("AdSpinAmount");
        wheel.FreeSpinAmount = item.Get<std::int32_t>("FreeSpinAmount");
        const auto weights = item.GetCollection<float>("Rewards.Weight");
        const auto rewards =
            item.GetCollection<Items::SerializableInventoryItemCollection>("Rewards.Reward");
        const auto highlights = item.TryGetCollection<bool>("Rewards.IsHighlighted");
        std::vector<LuckyWheelConfig::Reward> segments;
        // The weights decide the number of segments. With 3 weights, 4 rewards and 1 highlight,
        // there are 3 segments, the fourth reward is ignored and segments 1 and 2 are not
        // highlighted.
        for (std::size_t k = 0; k < weights.size(); ++k) {
            if (k >= rewards.size())
                throw Platform::FormatException("Lucky wheel '" + wheel.Id + "': segment " +
                                                std::to_string(k) + " has no reward");
            segments.push_back({rewards[k], weights[k], k < highlights.size() && highlights[k]});
        }
        wheel.Rewards = std::move(segments);
        imported.emplace_back(std::move(target), std::move(wheel));
    }

    auto list = std::make_shared<LuckyWheelConfigList>();
    for (auto& [target, wheel] : imported) {
        // Assigning into the existing object keeps its address, so whoever shares that pointer
        // sees the new values.
        if (target)
            *target = std::move(wheel);
        else
            target = std::make_shared<LuckyWheelConfig>(std::move(wheel));
        list->push_back(std::move(target));
    }
    SetDefaultValue(std::move(list));
}

}  // namespace Qor::LiveOpsEvents::LuckyWheel
