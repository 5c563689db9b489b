/*
 * Imports gear tables and checks the configs that come out, including the link from a gear type to
 * the asset of its slot. The Slot cell is looked up by asset name, while stats are read from
 * numbered groups of four columns. The tests cover a found slot, a slot name with no match, and
 * the reuse of configs matched by TypeId.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVTableReader.h"
#include "platform/core/Exceptions.h"
#include "project/ReactiveAssets/Domain/Gear/GearConfigListReactiveAsset.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Gear {
namespace {

using Parsing::ReadCSVTable;
using ReactiveAssets::LoadAsset;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

// Stat groups count from 1, and a row with a blank second group gets one stat.
const char* const Header =
    "TypeId,Name,Icon,Slot,Stats#1.Id,Stats#1.ValueMin,Stats#1.ValueMax,Stats#1.Mode,"
    "Stats#2.Id,Stats#2.ValueMin,Stats#2.ValueMax,Stats#2.Mode";

// The helm fills both groups and gets two stat changes; the ring leaves the second blank and gets
// one. Modes match in any case, as "addtomultiplier" and "ADD" show.
TEST(GearImport, FindsTheSlotAssetAndReadsTheStatChanges) {
    auto asset = LoadAsset<GearConfigListReactiveAsset>();
    asset->Import(ReadCSVTable(std::string(Header) +
                                   "\nhelm,Iron Helm,gear_helm,Head,Vitality,3,7,Add,Strength,1,"
                                   "2,addtomultiplier\n"
                                   "ring,Ring,gear_ring,Accessory,Vitality,2,6,ADD,,,,",
                               "gear.csv"));
    const auto& list = *asset->DefaultList();
    ASSERT_EQ(list.size(), 2u);
    const GearConfig& helm = *list[0];
    EXPECT_EQ(helm.Name, "Iron Helm");
    EXPECT_EQ(helm.Icon, "gear_helm");
    // Asserted before use, because a slot that is not found leaves a null pointer and raises no
    // error.
    ASSERT_NE(helm.SlotConfig, nullptr);
    EXPECT_EQ(helm.SlotConfig->Slot, GearSlot::Head);
    ASSERT_EQ(helm.StatChanges.size(), 2u);
    EXPECT_EQ(helm.StatChanges[1].Mode, Mode::AddToMultiplier);
    EXPECT_EQ(helm.StatChanges[0].ValueMax, BigDouble(7));
    EXPECT_EQ(list[1]->StatChanges.size(), 1u);
    // Every gear type of one slot shares the slot's asset.
    const auto again = LoadAsset<GearConfigListReactiveAsset>();
    // A separate asset and a separate import, yet the pointer must equal the helm's: the slot
    // config is looked up, not built for each import.
    again->Import(ReadCSVTable(std::string(Header) + "\ncap,Cap,,Head,,,,,,,,", "gear.csv"));
    EXPECT_EQ((*again->DefaultList())[0]->SlotConfig, helm.SlotConfig);
}

TEST(GearImport, LeavesTheSlotEmptyWhenNoAssetHasItsName) {
    auto asset = LoadAsset<GearConfigListReactiveAsset>();
    // "head" differs from the existing "Head" in case alone, and "Hat" matches nothing. Both rows
    // are still imported, each with a null slot.
    asset->Import(ReadCSVTable(std::string(Header) + "\ncap,Cap,,head,,,,,,,,\n"
                                                     "hat,Hat,,Hat,,,,,,,,",
                               "gear.csv"));
    EXPECT_EQ((*asset->DefaultList())[0]->SlotConfig, nullptr);  // names compare exactly
    EXPECT_EQ((*asset->DefaultList())[1]->SlotConfig, nullptr);
}

// The kept config is second in the old list and its row is first in the table, so a match by
// position would pick the wrong object. The type that the table does not name falls out of the
// list.
TEST(GearImport, ReusesTheConfigOfAKeptType) {
    auto old = std::make_shared<GearConfig>();
    old->TypeId = "cap";
    auto dropped = std::make_shared<GearConfig>();
    dropped->TypeId = "gone";
    auto asset = LoadAsset<GearConfigListReactiveAsset>(
        "", std::make_shared<GearConfigList>(GearConfigList{dropped, old}));
    asset->Import(ReadCSVTable(std::string(Header) + "\ncap,Cap,,Head,,,,,,,,", "gear.csv"));
    ASSERT_EQ(asset->DefaultList()->size(), 1u);
    EXPECT_EQ((*asset->DefaultList())[0], old);
    EXPECT_EQ(old->Name, "Cap");
}

}  // namespace
}  // namespace Qor::Falvenor::Gear
