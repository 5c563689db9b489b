/*
 * Imports hero tables in which one hero spans several rows, one for each level, and checks the
 * levels, stats and actions that result. HeroTable builds the shared two-row table and lets a test
 * choose the number in the stat headers, since hero stats count from 0 while actions count from 1.
 * The remaining tests cover reuse of existing heroes and levels, a repeated level index, and an
 * asset that starts without a list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVTableReader.h"
#include "platform/core/Exceptions.h"
#include "project/ReactiveAssets/Domain/Heroes/HeroConfigListReactiveAsset.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Heroes {
namespace {

using Parsing::ReadCSVTable;
using ReactiveAssets::LoadAsset;
using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

// The given number goes into the three stat headers; the action columns stay at 1 and 2. The
// second row has a blank Id, which makes it level 2 of the knight.
std::string HeroTable(const std::string& firstStat) {
    return "Id,Level.Index,Level.RequiredExperience,Level.Stats#" + firstStat + ".Id,Level.Stats#" +
           firstStat + ".Value,Level.Stats#" + firstStat +
           ".Mode,Level.Actions#1.Id,Level.Actions#2.Id,Level.SupportAction.Id,"
           "Level.SupportAction.RequiredTaps\n"
           "knight,1,0,Strength,2,add,slash,,blessing,10\n"
           ",2,200,Vitality,4,Multiply,slash,cleave,blessing,12";
}

TEST(HeroImport, ReadsLevelsAfterAnEmptyEntryWithStatsFromZero) {
    auto asset = LoadAsset<HeroConfigListReactiveAsset>();
    asset->Import(ReadCSVTable(HeroTable("0"), "heroes.csv"));
    const auto& list = *asset->DefaultList();
    ASSERT_EQ(list.size(), 1u);
    const HeroConfig& knight = *list[0];
    EXPECT_EQ(knight.Id, "knight");
    // Two levels and a null entry in front, so that a level's number is also its place in the
    // list.
    ASSERT_EQ(knight.Levels.size(), 3u);
    EXPECT_EQ(knight.Levels[0], nullptr);
    const HeroConfig::Level& second = *knight.Levels[2];
    EXPECT_EQ(second.RequiredExperience, BigDouble(200));
    ASSERT_EQ(second.Stats.size(), 1u);
    EXPECT_EQ(second.Stats[0].StatId(), "Vitality");
    EXPECT_EQ(second.Stats[0].Mode(), Mode::Multiply);
    EXPECT_EQ(knight.Levels[1]->Stats[0].Mode(), Mode::Add);
    EXPECT_EQ(second.Actions, (std::vector<std::string>{"slash", "cleave"}));
    EXPECT_EQ(second.SupportAction, "blessing");
    EXPECT_EQ(second.RequiredTapsSupportAction, 12);
}

// With the headers at Stats#1 there is no Stats#0, so reading ends before it begins and the filled
// cells are ignored without an error. Actions are not affected: level 2 still has its two.
TEST(HeroImport, ReadsNoStatsNumberedFromOne) {
    auto asset = LoadAsset<HeroConfigListReactiveAsset>();
    asset->Import(ReadCSVTable(HeroTable("1"), "heroes.csv"));
    const HeroConfig& knight = *(*asset->DefaultList())[0];
    ASSERT_EQ(knight.Levels.size(), 3u);
    EXPECT_TRUE(knight.Levels[1]->Stats.empty());
    EXPECT_TRUE(knight.Levels[2]->Stats.empty());
    EXPECT_EQ(knight.Levels[2]->Actions.size(), 2u);
}

TEST(HeroImport, ReusesTheHeroAndItsLevelsByNumber) {
    auto hero = std::make_shared<HeroConfig>();
    hero->Id = "knight";
    auto level1 = std::make_shared<HeroConfig::Level>();
    // Laid out as the importer does it, with null at 0, so level1 stands at number 1 and is
    // matched with the first row. Level 2 has no earlier object and is made new.
    hero->Levels = {nullptr, level1};
    auto asset = LoadAsset<HeroConfigListReactiveAsset>(
        "", std::make_shared<HeroConfigList>(HeroConfigList{hero}));
    asset->Import(ReadCSVTable(HeroTable("0"), "heroes.csv"));
    EXPECT_EQ((*asset->DefaultList())[0], hero);
    ASSERT_EQ(hero->Levels.size(), 3u);
    EXPECT_EQ(hero->Levels[1], level1);
    // Shows that the kept level was also filled from the table, not just carried over.
    EXPECT_EQ(level1->SupportAction, "blessing");
}

TEST(HeroImport, StoresNothingWhenALevelIndexRepeats) {
    auto asset = LoadAsset<HeroConfigListReactiveAsset>("", std::make_shared<HeroConfigList>());
    // Keeps the list pointer from before the import, so the last check can tell the same list from
    // an equal one.
    const auto before = asset->DefaultList();
    std::string table = HeroTable("0");
    // Turns the second row's level index from 2 into 1. The searched text occurs in that row
    // alone, and both strings are six characters long, so the rest of the table stays intact.
    table.replace(table.find(",2,200"), 6, ",1,200");
    EXPECT_THROW_MESSAGE(asset->Import(ReadCSVTable(table, "heroes.csv")),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: 1");
    EXPECT_EQ(asset->DefaultList(), before);
}

// The asset is loaded with no list at all, unlike the test above, which starts from an empty one.
TEST(HeroImport, TakesAMissingListForAnEmptyOne) {
    auto asset = LoadAsset<HeroConfigListReactiveAsset>();
    asset->Import(ReadCSVTable(HeroTable("0"), "heroes.csv"));
    EXPECT_EQ(asset->DefaultList()->size(), 1u);
}

}  // namespace
}  // namespace Qor::Falvenor::Heroes
