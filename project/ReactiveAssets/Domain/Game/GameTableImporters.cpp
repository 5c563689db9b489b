/*
 * Turns configuration tables into the lists the reactive assets store. The Read functions convert
 * one record into a fresh value; the importers pair that value with the config object it is meant
 * for, reused or new, and hold it as pending. Only when every record has been read are the values
 * committed and the new list stored, so a cell that fails to convert leaves the old state whole.
 * Reusing objects lets holders of a config see its new values.
 */
#include "common/CSVParsing/NumberedColumns.h"
#include "common/CSVParsing/Table.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameTableEnums.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/TableImportSupport.h"

namespace Qor::Falvenor::Game {

namespace {

using ConfigurationImport::FindReusable;
using ConfigurationImport::PendingConfigs;
using ConfigurationImport::ReusableEntry;
using Parsing::ForEachNumbered;
using Parsing::NumberedName;
using Parsing::TableItem;
using StatChange = ProcessingPipelines::ProcessingPipelineStatChangeConfigWithId<BigDouble>;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

GameUnitActionConfig ReadAction(const TableItem& item) {
    GameUnitActionConfig config;
    config.Id = item.Get<std::string>("Id");
    config.TypeId = item.Get<std::string>("TypeId");
    config.Icon = item.Get<std::string>("Icon");
    config.TargetType = item.Get<GameUnitActionTargetType>("TargetType");
    config.Cooldown = item.Get<float>("Cooldown");
    config.RequiredMana = item.Get<BigDouble>("RequiredMana");
    config.MaximumRange = item.Get<float>("MaximumRange");
    // Reading stops at the first empty leading cell: with Value#1 and Value#2 filled and Value#3
    // blank there are two values, even if Value#4 is filled.
    ForEachNumbered(item, "Value#{0}", 1, [&](int n) {
        GameUnitActionConfig::Value value;
        value.ValueAmount = item.Get<BigDouble>(NumberedName("Value#{0}", n));
        const std::string attribute = NumberedName("Value#{0}.ScalingAttribute", n);
        // A blank attribute cell is valid and means the amount does not scale, so the attribute is
        // converted only when the cell has content.
        value.ScaleWithAttribute = item.ContainsNonEmptyKey(attribute);
        if (value.ScaleWithAttribute)
            value.ScalingAttribute = item.Get<GameUnitAttribute>(attribute);
        config.Values.push_back(value);
    });
    return config;
}

GameUnitConfig ReadUnit(const TableItem& item) {
    GameUnitConfig config;
    config.TypeId = item.Get<std::string>("TypeId");
    // The Id column leads: a stat value beside a blank Id ends the stats and is not read.
    ForEachNumbered(item, "Stat#{0}.Id", 1, [&](int n) {
        std::string id = item.Get<std::string>(NumberedName("Stat#{0}.Id", n));
        const BigDouble value = item.Get<BigDouble>(NumberedName("Stat#{0}.Value", n));
        // The table gives no mode, so each stat enters as a plain addition.
        config.Stats.emplace_back(std::move(id), value, Mode::Add);
    });
    ForEachNumbered(item, "Action#{0}.Id", 1, [&](int n) {
        config.ActionIds.push_back(item.Get<std::string>(NumberedName("Action#{0}.Id", n)));
    });
    return config;
}

// Works on one group of a level's rows. The spawner is built anew each time, so unlike the stage
// that holds it, it is not matched with an earlier one.
GameStageConfig ReadStage(const TableItem& item) {
    GameStageConfig stage;
    stage.TargetEnemyKillCount = item.Get<BigDouble>("Stage.TargetEnemyKillCount");
    GameUnitSpawnerConfig spawner;
    spawner.TargetSpawnCount = item.Get<std::int32_t>("Stage.TargetSpawnCount");
    spawner.SpawnDistanceToPlayerRange =
        item.Get<Platform::Vector2>("Stage.SpawnDistanceToPlayerRange");
    spawner.DespawnDistanceToPlayer = item.Get<float>("Stage.DespawnDistanceToPlayer");
    spawner.DifficultyMultiplier = item.Get<BigDouble>("Stage.DifficultyMultiplier");
    ForEachNumbered(item, "Stage.UnitId#{0}", 1, [&](int n) {
        spawner.SpawnableUnitTypeIds.push_back(
            item.Get<std::string>(NumberedName("Stage.UnitId#{0}", n)));
    });
    stage.UnitSpawnerConfig = std::move(spawner);
    return stage;
}

// Reads every record of `table` by `key` into a pending config (reused or new), then, when all
// have converted, commits them and gives the new list.
template <class C, class Read, class KeyOf>
std::shared_ptr<std::vector<std::shared_ptr<C>>> ImportList(
    const Parsing::Table& table, std::string_view key,
    const std::shared_ptr<std::vector<std::shared_ptr<C>>>& current, KeyOf keyOf, Read read) {
    const auto& items = table.GetTableItems(key);
    auto list = std::make_shared<std::vector<std::shared_ptr<C>>>();
    list->reserve(items.Count());
    PendingConfigs<C> pending;
    pending.Reserve(items.Count());
    for (const auto& [itemKey, item] : items) {
        // Matches by the key of the stored config, so a record that has moved within the table
        // still finds its object.
        std::shared_ptr<C> target = FindReusable<C>(current, itemKey, keyOf);
        if (!target) target = std::make_shared<C>();
        // Only the freshly read value is kept here; a reused target is in live use and must stay
        // unchanged until the commit. The pending entry and the list share the same object.
        pending.Add(target, read(item));
        list->push_back(std::move(target));
    }
    // Must stay after the loop: committing record by record would leave earlier configs changed
    // when a later one fails.
    pending.Commit();
    return list;
}

}  // namespace

void GameUnitActionConfigListReactiveAsset::Import(const Parsing::Table& table) {
    SetDefaultValue(ImportList<GameUnitActionConfig>(
        table, "Id", DefaultValue(), [](const GameUnitActionConfig& c) { return c.Id; },
        ReadAction));
}

// Units are keyed by TypeId, whereas for actions TypeId is ordinary data and Id is the key.
void GameUnitConfigListReactiveAsset::Import(const Parsing::Table& table) {
    SetDefaultValue(ImportList<GameUnitConfig>(
        table, "TypeId", DefaultValue(), [](const GameUnitConfig& c) { return c.TypeId; },
        ReadUnit));
}

// Has its own loop instead of ImportList because levels contain stages that are reused too, and
// because both lists start with an empty entry.
void GameLevelConfigListReactiveAsset::Import(const Parsing::Table& table) {
    const auto& items = table.GetTableItems("Id");
    auto list = std::make_shared<GameLevelConfigList>();
    list->reserve(items.Count() + 1);
    // Puts the first record at index 1, so three records give a list of four. The stored list
    // searched for reusable levels therefore holds a null as well.
    list->push_back(nullptr);
    PendingConfigs<GameLevelConfig> levels;
    PendingConfigs<GameStageConfig> stages;
    for (const auto& [key, item] : items) {
        std::shared_ptr<GameLevelConfig> target = FindReusable<GameLevelConfig>(
            DefaultValue(), key, [](const GameLevelConfig& c) { return c.Id; });
        // Taken before a new level is made, so that a new level has no stages to reuse. The old
        // list stays intact while it is read, since nothing is committed yet.
        const std::vector<std::shared_ptr<GameStageConfig>>* reusedStages =
            target ? &target->Stages : nullptr;
        if (!target) target = std::make_shared<GameLevelConfig>();

        GameLevelConfig level;
        level.Id = item.Get<std::string>("Id");
        level.Name = item.Get<std::string>("Name");
        // One level spans several rows; as a table of their own they can be grouped again by
        // stage.
        const Parsing::Table rows = item.ToTable();
        const auto& groups = rows.GetTableItems("Stage.Index");
        level.Stages.reserve(groups.Count() + 1);
        level.Stages.push_back(nullptr);
        for (const auto& [index, group] : groups) {
            // The list's current size is the number of the stage about to be added. Groups marked
            // 10 and 20 become stages 1 and 2 and take over the old stages 1 and 2, whatever their
            // index cells say.
            auto stage = ReusableEntry(reusedStages, level.Stages.size());
            stages.Add(stage, ReadStage(group));
            level.Stages.push_back(std::move(stage));
        }
        levels.Add(target, std::move(level));
        list->push_back(std::move(target));
    }
    // Both commits wait until every level has been read. Stages go first, so a level receives its
    // new stage list only once those stages are filled.
    stages.Commit();
    levels.Commit();
    SetDefaultValue(std::move(list));
}

}  // namespace Qor::Falvenor::Game
