#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameUnitConfig records, in their configured order.
using GameUnitConfigList = std::vector<std::shared_ptr<GameUnitConfig>>;

// Every unit type of the battle; the start-up binds each under its TypeId.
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
// Columns, keyed by "TypeId": "TypeId"; stats from 1, led by "Stat#{0}.Id" (id, value
// "Stat#{0}.Value", mode Add); action ids from 1, led by "Action#{0}.Id".
class GameUnitConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<GameUnitConfigList>& DefaultList() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::Falvenor::Game
