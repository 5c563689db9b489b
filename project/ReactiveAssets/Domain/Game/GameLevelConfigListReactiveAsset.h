#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameLevelConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameLevelConfig records, in their configured order.
using GameLevelConfigList = std::vector<std::shared_ptr<GameLevelConfig>>;

// The game's levels by index; index 0 is a placeholder that is never played.
// A configuration list asset: it keeps the list as its default, so a container built with it
// binds the list under its type and the asset's id (the empty id for the game's one list).
//
// Import: the table's records (Parsing::Table::GetTableItems), in table order, become the new
// stored list; a record reuses the first config of the current list with its key (the same
// object, updated; nested lists reuse their entry of the same number), otherwise a new config is
// made, and configs whose key the table no longer has drop out. A missing list is an empty one.
// A numbered column group ("X#{0}") is read from its first number on for as long as its leading
// column has a non-empty cell in the record. Nothing changes unless the whole table converts:
// the first failing cell's error (the table model's, located when the table knows its file)
// leaves the list and every config as they were.
//
// Columns, keyed by "Id": "Id", "Name"; stages are the groups of the record's rows by
// "Stage.Index", numbered 1, 2, ... in table order (the column's values only separate them);
// each reads "Stage.TargetEnemyKillCount" and a new spawner: "Stage.TargetSpawnCount",
// "Stage.SpawnDistanceToPlayerRange.x"/".y", "Stage.DespawnDistanceToPlayer",
// "Stage.DifficultyMultiplier", unit types from 1 led by "Stage.UnitId#{0}". The list and every
// level's stages have the empty entry 0.
class GameLevelConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameLevelConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<GameLevelConfigList>& DefaultList() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::Falvenor::Game
