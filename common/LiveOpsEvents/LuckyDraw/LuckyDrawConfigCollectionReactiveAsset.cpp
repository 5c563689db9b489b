/*
 * Turns the lucky draw table into a new collection of draws and stores it as the asset's default.
 * Each record becomes one draw, and each of its sub-rows one slot of the board. The collection is
 * built aside and stored in the last step, so an exception on the way leaves the previous default
 * in place.
 */
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfigCollectionReactiveAsset.h"

#include <string>
#include <utility>

#include "common/CSVParsing/Row.h"
#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableItem.h"
#include "platform/core/Exceptions.h"

namespace Qor::LuckyDraw {

namespace {

// The comparison is exact, so "rare" or a trailing space is refused instead of falling back to a
// default rarity. The draw's id and the slot go into the error so that the cell can be found in
// the table.
LuckyDrawItemConfig::Rarity RarityNamed(const std::string& cell, const std::string& id,
                                        std::size_t slot) {
    if (cell == "Rare") return LuckyDrawItemConfig::Rarity::Rare;
    if (cell == "Epic") return LuckyDrawItemConfig::Rarity::Epic;
    if (cell == "Legendary") return LuckyDrawItemConfig::Rarity::Legendary;
    throw Platform::FormatException("Lucky draw '" + id + "': slot " + std::to_string(slot) +
                                    " has the unknown rarity '" + cell + "'");
}

}  // namespace

void LuckyDrawConfigCollectionReactiveAsset::Import(const Parsing::Table& table) {
    // A new object rather than an edit of the stored one, so code that still holds the old pointer
    // keeps an unchanged collection.
    auto collection = std::make_shared<LuckyDrawConfigCollection>();
    for (const auto& [key, item] : table.GetTableItems("Id")) {
        LuckyDrawConfig draw;
        draw.Id = item.Get<std::string>("Id");
        draw.Title = item.Get<std::string>("Title");
        draw.Icon = item.Get<Platform::UI::Sprite>("Icon");
        draw.MainRewardItemId = item.Get<std::string>("MainRewardItemId");
        draw.CostPerSpin =
            item.GetCollection<Items::SerializableInventoryItemCollection>("CostPerSpin");
        // A spin beyond the list takes the last entry's price, so an empty list would leave no
        // price to use.
        if (draw.CostPerSpin.empty())
            throw Platform::FormatException("Lucky draw '" + draw.Id + "' has no cost per spin");
        const std::vector<Parsing::Row> slots = item.GetSubRowCollection("Item");
        // Slots are numbered from zero in messages, as in the list: a fault in the second sub-row
        // is reported as slot 1.
        for (std::size_t n = 0; n < slots.size(); ++n) {
            const Parsing::Row& slot = slots[n];
            const std::string rewards = slot.TryGet<std::string>("Rewards");
            // Checked before parsing, so that the error can name the draw and the slot.
            if (rewards.empty())
                throw Platform::FormatException("Lucky draw '" + draw.Id + "': slot " +
                                                std::to_string(n) + " has no rewards");
            LuckyDrawItemConfig config;
            config.Rewards = Items::SerializableInventoryItemCollection::Parse(rewards);
            config.Weight = slot.Get<float>("Weight");
            config.ItemRarity = RarityNamed(slot.Get<std::string>("Rarity"), draw.Id, n);
            // Sub-row order becomes slot order, so reordering the sub-rows changes which index a
            // slot has.
            draw.Items.push_back(std::move(config));
        }
        // The draw is moved from here, so its id must not be used for messages after this.
        collection->Configs.push_back(std::move(draw));
    }
    SetDefaultValue(std::move(collection));
}

}  // namespace Qor::LuckyDraw
