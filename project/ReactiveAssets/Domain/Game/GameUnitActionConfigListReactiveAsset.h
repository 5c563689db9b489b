#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::Falvenor::Game {

// The configured GameUnitActionConfig records, in their configured order.
using GameUnitActionConfigList = std::vector<std::shared_ptr<GameUnitActionConfig>>;

// Every action of the battle; the start-up binds each under its Id.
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
// Columns (names in any case), keyed by "Id": "Id", "TypeId", "Icon" (the icon's sprite name),
// "TargetType" (None, Self, Enemy), "Cooldown", "RequiredMana", "MaximumRange"; values from 1,
// led by "Value#{0}": ValueAmount "Value#{0}", and when "Value#{0}.ScalingAttribute" has a cell,
// ScaleWithAttribute set and ScalingAttribute that cell (Strength, Agility, Wisdom, Vitality).
class GameUnitActionConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GameUnitActionConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<GameUnitActionConfigList>& DefaultList() const noexcept {
        return DefaultValue();
    }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::Falvenor::Game
