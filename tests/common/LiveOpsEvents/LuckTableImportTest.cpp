/*
 * Checks that CSV tables turn into lucky wheel and lucky draw configurations. Most tests build a
 * small table from a fixed header plus rows, import it into a fresh asset and read the result
 * back. Others import twice to show what a second table, or one that fails, does to the earlier
 * contents. The last test runs the game's own tables through the same path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/Table.h"
#include "common/CSVParsing/TableCells.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawConfigCollectionReactiveAsset.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelConfigCollectionReactiveAsset.h"
#include "platform/services/Files.h"
#include "tests/support/Assertions.h"

namespace Qor::LiveOpsEvents {
namespace {

using LuckyDraw::LuckyDrawConfigCollectionReactiveAsset;
using LuckyDraw::LuckyDrawItemConfig;
using LuckyWheel::LuckyWheelConfig;
using LuckyWheel::LuckyWheelConfigCollectionReactiveAsset;

// `file` is the name that parse errors report as their location.
Parsing::Table TableOf(const std::string& text, std::string file = "table.csv") {
    return Parsing::ReadCSVTable(text, std::move(file));
}

// Flattens a collection into one comparable string, such as `coin:5`, with commas between several
// items. An empty collection gives an empty string.
std::string Text(const Items::SerializableInventoryItemCollection& items) {
    std::string text;
    for (const auto& item : items) {
        if (!text.empty()) text += ",";
        text += item.UniqueId() + ":" + item.Amount().ToString();
    }
    return text;
}

// The text of the game's table, without its last line feed (as the import tool reads it).
std::string GameTable(const char* name) {
    const char* dir = std::getenv("QOR_SOURCE_DIR");
    // An unset and an empty variable both fall back to the working directory, which then has to be
    // the root of the source tree.
    const std::filesystem::path root = dir && *dir ? dir : ".";
    std::string text = Platform::Services::Files{}.ReadAllText(root / "assets" / "tables" / name);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

constexpr const char* WheelHeader =
    "Id,CostPerSpin,AdCooldownInSeconds,AdSpinAmount,FreeSpinAmount,Rewards.Weight,"
    "Rewards.Reward,Rewards.IsHighlighted\n";

// A row with an empty Id continues the wheel above it, so `w` gets three segments and `v` one. The
// weight cell opens a segment even at 0, and an empty IsHighlighted cell reads as false.
TEST(LuckyWheelTableImport, ReadsEveryColumnAndOneSegmentPerWeight) {
    LuckyWheelConfigCollectionReactiveAsset asset;
    asset.Import(TableOf(std::string(WheelHeader) + "w,gems:5,30,3,1,1,coin:10,false\n"
                                                    ",,,,,0,gems:1,true\n"
                                                    ",,,,,3,coin:100,\n"
                                                    "v,coin:1,0,0,2,2,gems:2,"));
    const auto& list = *asset.DefaultList();
    ASSERT_EQ(list.size(), 2u);
    const LuckyWheelConfig& w = *list[0];
    EXPECT_EQ(w.Id, "w");
    EXPECT_EQ(w.CostPerSpin.UniqueId(), "gems");
    EXPECT_EQ(w.CostPerSpin.Amount().ToString(), "5");
    EXPECT_EQ(w.AdSpinAmount, 3);
    EXPECT_EQ(w.FreeSpinAmount, 1);
    ASSERT_EQ(w.Rewards.size(), 3u);
    EXPECT_EQ(w.Rewards[1].Weight, 0.0f);
    EXPECT_EQ(Text(w.Rewards[1].RewardItems), "gems:1");
    EXPECT_TRUE(w.Rewards[1].IsHighlighted);
    EXPECT_FALSE(w.Rewards[2].IsHighlighted);
    EXPECT_EQ(w.Rewards[2].Weight, 3.0f);
    EXPECT_EQ(list[1]->Rewards.size(), 1u);
}

TEST(LuckyWheelTableImport, UpdatesWheelsInPlaceAndDropsThoseTheTableLacks) {
    LuckyWheelConfigCollectionReactiveAsset asset;
    asset.Import(
        TableOf(std::string(WheelHeader) + "a,gems:1,0,0,0,1,coin:1,\nb,gems:1,0,0,0,1,coin:1,"));
    // Copies the pointer, not the wheel, so the later comparison can tell an updated object from a
    // replaced one. The title has no column in the table, which is why it must survive the import.
    const auto kept = (*asset.DefaultList())[1];
    kept->Title = "Kept title";
    asset.Import(TableOf(std::string(WheelHeader) + "b,gems:7,0,0,4,1,coin:1,"));
    ASSERT_EQ(asset.DefaultList()->size(), 1u);
    EXPECT_EQ((*asset.DefaultList())[0], kept);
    EXPECT_EQ(kept->FreeSpinAmount, 4);
    EXPECT_EQ(kept->Title, "Kept title");
}

// The second row has weight 2 and no reward, which makes it segment 1, counted from 0. The first
// row is valid and would set the free spins to 9.
TEST(LuckyWheelTableImport, AFailingTableChangesNothing) {
    LuckyWheelConfigCollectionReactiveAsset asset;
    asset.Import(TableOf(std::string(WheelHeader) + "a,gems:1,0,0,2,1,coin:1,"));
    const auto before = asset.DefaultList();
    EXPECT_THROW_MESSAGE(
        asset.Import(TableOf(std::string(WheelHeader) + "a,gems:1,0,0,9,1,coin:1,\n,,,,,2,,")),
        Platform::FormatException, "Lucky wheel 'a': segment 1 has no reward");
    EXPECT_EQ(asset.DefaultList(), before);
    // Wheels are updated in place, so an unchanged list alone would not prove enough: the wheel
    // inside it must still hold 2, not 9.
    EXPECT_EQ((*before)[0]->FreeSpinAmount, 2);
    try {
        asset.Import(TableOf(std::string(WheelHeader) + "a,gems:1,0,x,0,1,coin:1,", "wheels.csv"));
        FAIL() << "a bad cell was accepted";
    } catch (const std::exception& error) {
        ASSERT_NE(Parsing::LocationOf(error), nullptr);
        EXPECT_EQ(Parsing::LocationOf(error)->Where(), "wheels.csv:2:4");
    }
}

constexpr const char* DrawHeader =
    "Id,Title,Icon,MainRewardItemId,CostPerSpin,Item.Rewards,Item.Weight,Item.Rarity\n";

// Costs and slots share the sub-rows but are counted apart: the third row has an empty cost cell,
// so the draw ends up with two costs and three slots.
TEST(LuckyDrawTableImport, ReadsCostsAndOneSlotPerItemSubRow) {
    LuckyDrawConfigCollectionReactiveAsset asset;
    asset.Import(TableOf(std::string(DrawHeader) + "d,Draw,icon,gems,gems:10,gems:250,1,Legendary\n"
                                                   ",,,,gems:20,coin:5,2.5,Epic\n"
                                                   ",,,,,coin:1,4,Rare"));
    const auto& configs = asset.DefaultCollection()->Configs;
    ASSERT_EQ(configs.size(), 1u);
    const auto& d = configs[0];
    EXPECT_EQ(d.Title, "Draw");
    EXPECT_EQ(d.MainRewardItemId, "gems");
    ASSERT_EQ(d.CostPerSpin.size(), 2u);
    EXPECT_EQ(Text(d.CostPerSpin[1]), "gems:20");
    ASSERT_EQ(d.Items.size(), 3u);
    EXPECT_EQ(Text(d.Items[0].Rewards), "gems:250");
    EXPECT_EQ(d.Items[1].Weight, 2.5f);
    EXPECT_EQ(d.Items[0].ItemRarity, LuckyDrawItemConfig::Rarity::Legendary);
    EXPECT_EQ(d.Items[2].ItemRarity, LuckyDrawItemConfig::Rarity::Rare);
}

struct DrawRefusal {
    const char* name;
    // The data rows without the header, which the test puts in front.
    const char* rows;
    const char* message;
};

class LuckyDrawTableRefusal : public ::testing::TestWithParam<DrawRefusal> {};

// A valid draw goes in first, so that there is a collection a refused table could damage.
TEST_P(LuckyDrawTableRefusal, LeavesTheCollectionAsItWas) {
    LuckyDrawConfigCollectionReactiveAsset asset;
    asset.Import(TableOf(std::string(DrawHeader) + "d,Draw,icon,gems,gems:10,gems:1,1,Rare"));
    const auto before = asset.DefaultCollection();
    EXPECT_THROW_MESSAGE(asset.Import(TableOf(std::string(DrawHeader) + GetParam().rows)),
                         Platform::FormatException, GetParam().message);
    EXPECT_EQ(asset.DefaultCollection(), before);
}

// Rarity names are case-sensitive, so `rare` is refused where `Rare` is read. In the second case
// the weight 2 and the rarity open a slot whose reward cell is empty; it is the second row, hence
// slot 1.
INSTANTIATE_TEST_SUITE_P(
    Cells, LuckyDrawTableRefusal,
    ::testing::Values(
        DrawRefusal{"RarityInAnotherCase", "d,D,i,g,gems:1,gems:1,1,rare",
                    "Lucky draw 'd': slot 0 has the unknown rarity 'rare'"},
        DrawRefusal{"SlotWithoutRewards", "d,D,i,g,gems:1,gems:1,1,Rare\n,,,,,,2,Epic",
                    "Lucky draw 'd': slot 1 has no rewards"},
        DrawRefusal{"NoCost", "d,D,i,g,,gems:1,1,Rare", "Lucky draw 'd' has no cost per spin"}),
    [](const auto& info) { return std::string(info.param.name); });

// Pins ids and counts of the shipped tables, so adding a segment, slot or cost step there means
// changing the numbers here too.
TEST(LuckTablesOfTheGame, ImportThroughTheirAssets) {
    LuckyWheelConfigCollectionReactiveAsset wheels;
    wheels.Import(TableOf(GameTable("lucky-wheels.csv"), "assets/tables/lucky-wheels.csv"));
    ASSERT_EQ(wheels.DefaultList()->size(), 1u);
    const auto& wheel = *(*wheels.DefaultList())[0];
    EXPECT_EQ(wheel.Id, "lucky-wheel");
    EXPECT_EQ(wheel.Rewards.size(), 8u);
    EXPECT_EQ(wheel.CostPerSpin.UniqueId(), "hard-currency");

    LuckyDrawConfigCollectionReactiveAsset draws;
    draws.Import(TableOf(GameTable("lucky-draws.csv"), "assets/tables/lucky-draws.csv"));
    ASSERT_EQ(draws.DefaultCollection()->Configs.size(), 1u);
    const auto& draw = draws.DefaultCollection()->Configs[0];
    EXPECT_EQ(draw.Id, "lucky-draw");
    EXPECT_EQ(draw.Items.size(), 8u);
    ASSERT_EQ(draw.CostPerSpin.size(), 5u);
    EXPECT_EQ(Text(draw.CostPerSpin.back()), "hard-currency:80");
}

}  // namespace
}  // namespace Qor::LiveOpsEvents
