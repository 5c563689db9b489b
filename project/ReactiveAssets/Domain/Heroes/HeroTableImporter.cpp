/*
 * Turns a hero table into the asset's list of heroes, each with levels gathered from that hero's
 * own rows. Import splits the table by hero, then splits each hero's rows by level and lets
 * ReadLevel convert one such group. Converted heroes and levels wait in two queues, and the
 * existing objects are written only once the whole table has been read.
 */
#include "common/CSVParsing/NumberedColumns.h"
#include "common/CSVParsing/Table.h"
#include "project/ReactiveAssets/Domain/Game/GameTableEnums.h"
#include "project/ReactiveAssets/Domain/Game/TableImportSupport.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"

namespace Qor::Falvenor::Heroes {

namespace {

using Parsing::ForEachNumbered;
using Parsing::NumberedName;
using Parsing::TableItem;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

HeroConfig::Level ReadLevel(const TableItem& item) {
    HeroConfig::Level level;
    level.RequiredExperience = item.Get<BigDouble>("Level.RequiredExperience");
    // Stats count from 0 while the actions below count from 1, so a start number must match the
    // table's column names.
    ForEachNumbered(item, "Level.Stats#{0}.Id", 0, [&](int n) {
        std::string id = item.Get<std::string>(NumberedName("Level.Stats#{0}.Id", n));
        const BigDouble value = item.Get<BigDouble>(NumberedName("Level.Stats#{0}.Value", n));
        const Mode mode = item.Get<Mode>(NumberedName("Level.Stats#{0}.Mode", n));
        level.Stats.emplace_back(std::move(id), value, mode);
    });
    ForEachNumbered(item, "Level.Actions#{0}.Id", 1, [&](int n) {
        level.Actions.push_back(item.Get<std::string>(NumberedName("Level.Actions#{0}.Id", n)));
    });
    level.SupportAction = item.Get<std::string>("Level.SupportAction.Id");
    level.RequiredTapsSupportAction = item.Get<std::int32_t>("Level.SupportAction.RequiredTaps");
    return level;
}

}  // namespace

void HeroConfigListReactiveAsset::Import(const Parsing::Table& table) {
    using ConfigurationImport::FindReusable;
    using ConfigurationImport::ReusableEntry;
    const auto& items = table.GetTableItems("Id");
    auto list = std::make_shared<HeroConfigList>();
    list->reserve(items.Count());
    ConfigurationImport::PendingConfigs<HeroConfig> heroes;
    ConfigurationImport::PendingConfigs<HeroConfig::Level> levels;
    for (const auto& [key, item] : items) {
        std::shared_ptr<HeroConfig> target =
            FindReusable<HeroConfig>(DefaultValue(), key, [](const HeroConfig& c) { return c.Id; });
        // Points into the old hero's levels, which stay unchanged until the commit; null for a new
        // hero, so each of its levels is a new object.
        const std::vector<std::shared_ptr<HeroConfig::Level>>* reusedLevels =
            target ? &target->Levels : nullptr;
        if (!target) target = std::make_shared<HeroConfig>();

        HeroConfig hero;
        hero.Id = item.Get<std::string>("Id");
        const Parsing::Table rows = item.ToTable();
        const auto& groups = rows.GetTableItems("Level.Index");
        hero.Levels.reserve(groups.Count() + 1);
        // The null entry 0 makes a level's number its index in the list.
        hero.Levels.push_back(nullptr);
        for (const auto& [index, group] : groups) {
            // The size before the push is the number of the level being read. If the old hero had
            // levels 1 and 2 (size 3), the third group asks for index 3, finds none and gets a new
            // object.
            auto level = ReusableEntry(reusedLevels, hero.Levels.size());
            levels.Add(level, ReadLevel(group));
            hero.Levels.push_back(std::move(level));
        }
        heroes.Add(target, std::move(hero));
        list->push_back(std::move(target));
    }
    // Levels are filled first, so no hero receives a list whose level objects still hold old or
    // empty data.
    levels.Commit();
    heroes.Commit();
    SetDefaultValue(std::move(list));
}

}  // namespace Qor::Falvenor::Heroes
