/*
 * Turns a gear table into the asset's list of gear configs and supplies the slot assets the import
 * looks up by name. Import reads each record into a separate value, queued beside the config
 * object it will fill. Only after the loop has read every record are the values assigned and the
 * new list stored, so a cell that throws midway leaves the old state alone.
 */
#include "common/CSVParsing/NumberedColumns.h"
#include "common/CSVParsing/Table.h"
#include "project/ReactiveAssets/Domain/Game/GameTableEnums.h"
#include "project/ReactiveAssets/Domain/Game/TableImportSupport.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"

namespace Qor::Falvenor::Gear {

namespace {

using Parsing::ForEachNumbered;
using Parsing::NumberedName;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

constexpr std::string_view SlotAssetPrefix = "so_GearSlot";

}  // namespace

GearConfigListReactiveAsset::SlotAssets GearConfigListReactiveAsset::DefaultSlotAssets() {
    // Built on the first call; each returned copy of the vector points to the same slot objects.
    static const SlotAssets assets = [] {
        // A name's position is cast to its GearSlot, so this order must stay in step with the
        // enum: "Head" at index 4 gives "so_GearSlotHead" with slot value 4.
        constexpr std::string_view names[] = {"Accessory", "Belt", "Chest",
                                              "Gloves",    "Head", "Shoes"};
        SlotAssets made;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            auto slot = std::make_shared<GearSlotConfig>();
            slot->Slot = static_cast<GearSlot>(i);
            made.emplace_back(std::string(SlotAssetPrefix) + std::string(names[i]), slot);
        }
        return made;
    }();
    return assets;
}

void GearConfigListReactiveAsset::Import(const Parsing::Table& table) {
    const auto& items = table.GetTableItems("TypeId");
    auto list = std::make_shared<GearConfigList>();
    list->reserve(items.Count());
    ConfigurationImport::PendingConfigs<GearConfig> pending;
    for (const auto& [key, record] : items) {
        const Parsing::TableItem& item = record;  // a name lambdas may capture (clang 14)
        std::shared_ptr<GearConfig> target = ConfigurationImport::FindReusable<GearConfig>(
            DefaultValue(), key, [](const GearConfig& c) { return c.TypeId; });
        if (!target) target = std::make_shared<GearConfig>();

        // Starts from a fresh record, not a copy of the target, so stat changes the table no
        // longer lists disappear at the commit.
        GearConfig gear;
        gear.TypeId = item.Get<std::string>("TypeId");
        gear.Name = item.Get<std::string>("Name");
        gear.Icon = item.Get<std::string>("Icon");
        const std::string slotName = std::string(SlotAssetPrefix) + item.Get<std::string>("Slot");
        for (const auto& [name, slot] : slotAssets) {
            if (name != slotName) continue;
            gear.SlotConfig = slot;
            break;
        }
        // With ids in columns 1, 2 and 4 but none in 3, only the first two are read.
        ForEachNumbered(item, "Stats#{0}.Id", 1, [&](int n) {
            std::string id = item.Get<std::string>(NumberedName("Stats#{0}.Id", n));
            const BigDouble min = item.Get<BigDouble>(NumberedName("Stats#{0}.ValueMin", n));
            const BigDouble max = item.Get<BigDouble>(NumberedName("Stats#{0}.ValueMax", n));
            const Mode mode = item.Get<Mode>(NumberedName("Stats#{0}.Mode", n));
            gear.StatChanges.emplace_back(std::move(id), min, max, mode);
        });
        // Passes a copy of the pointer, because the next line moves it into the list; both refer
        // to the same object.
        pending.Add(target, std::move(gear));
        list->push_back(std::move(target));
    }
    pending.Commit();
    SetDefaultValue(std::move(list));
}

}  // namespace Qor::Falvenor::Gear
