#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/CSVParsing/ITableImporter.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "project/Domain/Gear/GearConfig.h"

namespace Qor::Falvenor::Gear {

// The configured GearConfig records, in their configured order.
using GearConfigList = std::vector<std::shared_ptr<GearConfig>>;

// Every gear type a chest can hold; the start-up binds each under its TypeId.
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
// Columns, keyed by "TypeId": "TypeId", "Name", "Icon" (the icon's sprite name), "Slot" (the
// first slot asset named "so_GearSlot" followed by the cell, none when no asset has that name);
// stat changes from 1 led by "Stats#{0}.Id": StatId, "Stats#{0}.ValueMin", "Stats#{0}.ValueMax",
// "Stats#{0}.Mode".
class GearConfigListReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<GearConfigList>>,
      public Parsing::ITableImporter {
public:
    using ReactiveAsset::ReactiveAsset;

    // The stored list (null when there is none).
    const std::shared_ptr<GearConfigList>& DefaultList() const noexcept { return DefaultValue(); }

    void Import(const Parsing::Table& table) override;

    // The slot assets the import finds by name: by default one per GearSlot, named
    // "so_GearSlot" followed by the slot's name ("so_GearSlotHead"), shared by every import.
    using SlotAssets = std::vector<std::pair<std::string, std::shared_ptr<GearSlotConfig>>>;
    const SlotAssets& GetSlotAssets() const { return slotAssets; }
    void SetSlotAssets(SlotAssets assets) { slotAssets = std::move(assets); }
    static SlotAssets DefaultSlotAssets();

private:
    SlotAssets slotAssets = DefaultSlotAssets();
};

}  // namespace Qor::Falvenor::Gear
