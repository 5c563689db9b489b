/*
 * Builds talent and gacha configurations from tables. Nested data is read by turning a group of
 * rows back into a table and grouping that by the next column: talent, then level, then stat. Both
 * imports fill separate objects first and write to the stored ones last, so an error while reading
 * changes nothing. Existing configurations are overwritten in place, so whoever holds a pointer to
 * one sees the new values through it.
 */
#include <string>
#include <utility>

#include "common/CSVParsing/Table.h"
#include "common/Talents/TalentReactiveAssets.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Talents {

namespace {

using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;
using Parsing::TableItem;

// There is no fallback mode: "add" in lower case or an empty cell ends the whole import with the
// exception.
Mode ParseMode(const std::string& text) {
    if (text == "Add") return Mode::Add;
    if (text == "AddToMultiplier") return Mode::AddToMultiplier;
    if (text == "Multiply") return Mode::Multiply;
    if (text == "AddPostMultiply") return Mode::AddPostMultiply;
    throw Platform::FormatException(Platform::Format("Unknown stat mode '{0}'.", text));
}

Items::SerializableInventoryItemCollection ReadCost(const TableItem& item, const char* column) {
    // Asked first, so that an empty cell gives an empty collection and is not parsed as an item
    // list.
    if (!item.ContainsNonEmptyKey(column)) return {};
    return item.Get<Items::SerializableInventoryItemCollection>(column);
}

// Description and cost are read once for the whole level; only the stat changes need its single
// rows. Rows for two different stats thus give one level with two changes.
TalentConfig::Level ReadLevel(const TableItem& group) {
    TalentConfig::Level level;
    level.Description = group.Get<std::string>("Level.Description");
    level.Cost = ReadCost(group, "Level.Cost");
    const Parsing::Table rows = group.ToTable();
    for (const auto& [statId, change] : rows.GetTableItems("Level.StatId")) {
        level.StatChanges.emplace_back(change.Get<std::string>("Level.StatId"),
                                       change.Get<float>("Level.Value"),
                                       ParseMode(change.Get<std::string>("Level.Mode")));
    }
    return level;
}

}  // namespace

void TalentConfigListReactiveAsset::Import(const Parsing::Table& table) {
    const auto& talents = table.GetTableItems("Id");
    auto list = std::make_shared<TalentConfigList>();
    // Read everything first, so a failing table leaves the current configs as they were.
    std::vector<std::pair<std::shared_ptr<TalentConfig>, TalentConfig>> pending;
    for (const auto& [key, item] : talents) {
        const std::string id = item.Get<std::string>("Id");
        std::shared_ptr<TalentConfig> target;
        // The search does not stop at a match, so among stored configs with the same id the last
        // one is reused.
        if (DefaultValue())
            for (const auto& existing : *DefaultValue())
                if (existing && existing->Id() == id) target = existing;
        if (!target) target = std::make_shared<TalentConfig>();
        // Starts with the empty entry for level 0, so the first group lands at index 1. Rows with
        // the indexes 5, 5 and 9 make two groups, hence levels 1 and 2 and three entries.
        std::vector<TalentConfig::Level> levels(1);
        const Parsing::Table rows = item.ToTable();
        for (const auto& [index, group] : rows.GetTableItems("Level.Index"))
            levels.push_back(ReadLevel(group));
        // Copies the target pointer; this has to happen before the pointer is moved into the list
        // below.
        pending.emplace_back(
            target,
            TalentConfig(id, item.Get<std::string>("Name"), item.Get<std::string>("Icon"),
                         item.Get<bool>("AutoUnlockFirstLevelIfAvailable"), std::move(levels)));
        list->push_back(std::move(target));
    }
    // From here on nothing is read from the table. The list itself is a new object, while the
    // reused configs in it keep their addresses.
    for (auto& [target, config] : pending) *target = std::move(config);
    SetDefaultValue(std::move(list));
}

void TalentGachaConfigReactiveAsset::Import(const Parsing::Table& table) {
    const TableItem& own = table.GetTableItems("Id").At(Id());
    // Starts from a copy of the stored configuration, because the table has no column for the
    // advertisement and a fresh object would lose it.
    auto config = DefaultValue() ? std::make_shared<TalentGachaConfig>(*DefaultValue())
                                 : std::make_shared<TalentGachaConfig>();
    config->Id = own.Get<std::string>("Id");
    config->RollCost = ReadCost(own, "RollCost");
    std::vector<TalentGachaConfig::Item> items;
    const Parsing::Table rows = own.ToTable();
    // The cell text is both the group key and the reward: "gem:5" and "gem:10" are two results
    // with their own weights, while repeated rows of "gem:5" form one.
    for (const auto& [text, group] : rows.GetTableItems("Item")) {
        TalentGachaConfig::Item item;
        item.Reward = Items::SerializableInventoryItem::Parse(text, ':');
        item.Weight = group.Get<float>("Item.Weight");
        items.push_back(std::move(item));
    }
    config->Items = std::move(items);
    // A stored object gets the new contents and stays the same object; only the first import has
    // to store a pointer.
    if (DefaultValue()) {
        *DefaultValue() = std::move(*config);
    } else {
        SetDefaultValue(std::move(config));
    }
}

}  // namespace Qor::Talents
