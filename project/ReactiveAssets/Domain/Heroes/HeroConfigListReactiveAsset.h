#pragma once
#include <memory>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Heroes/HeroConfig.h"

namespace Qor::Falvenor::Heroes {

// The configured HeroConfig records, in their configured order.
using HeroConfigList = std::vector<std::shared_ptr<HeroConfig>>;

// The game's heroes, the first of them selected when no other is.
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
// Columns (names in any case), keyed by "Id": "Id"; levels are the groups of the record's rows
// by "Level.Index", numbered 1, 2, ... in table order (the column's values only separate them),
// each with "Level.RequiredExperience", stats from 0 (not 1) led by "Level.Stats#{0}.Id" (id,
// value "Level.Stats#{0}.Value", mode "Level.Stats#{0}.Mode"), actions from 1 led by
// "Level.Actions#{0}.Id", "Level.SupportAction.Id" and "Level.SupportAction.RequiredTaps". Every
// hero's levels have the empty entry 0.
class HeroConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<HeroConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<HeroConfigList>& DefaultList() const noexcept { return DefaultValue(); }

    void Import(const Parsing::Table& table) override;
};

}  // namespace Qor::Falvenor::Heroes
