/*
 * Feeds small CSV tables to the importers of unit actions, units and levels, and checks the lists
 * they leave in their assets. A test loads an asset with or without an existing list, imports a
 * table, then reads DefaultList. Together the tests fix three rules: configs are matched by key
 * and updated in place, numbered columns are read up to the first gap, and a table that fails
 * leaves the old list and its configs as they were. Level tables add a second layer, in which rows
 * with a blank Id continue the level above them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "project/ReactiveAssets/Domain/Game/GameLevelConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitActionConfigListReactiveAsset.h"
#include "project/ReactiveAssets/Domain/Game/GameUnitConfigListReactiveAsset.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Parsing::ReadCSVTable;
using ReactiveAssets::LoadAsset;

// Sets two fields and leaves the rest at their defaults, so a later test can tell from an empty
// TypeId that an import wrote nothing.
std::shared_ptr<GameUnitActionConfig> Action(std::string id, float cooldown) {
    auto action = std::make_shared<GameUnitActionConfig>();
    action->Id = std::move(id);
    action->Cooldown = cooldown;
    return action;
}

std::vector<std::string> IdsOf(const GameUnitActionConfigList& list) {
    std::vector<std::string> ids;
    for (const auto& action : list) ids.push_back(action->Id);
    return ids;
}

// The last of the nine columns is the scaling attribute, so a row that ends in a comma leaves it
// blank.
const char* const ActionsHeader =
    "Id,TypeId,Icon,TargetType,Cooldown,RequiredMana,MaximumRange,Value#1,Value#1.ScalingAttribute";

TEST(GameUnitActionImport, ReusesTheConfigsOfKeysItKeepsAndDropsTheOthers) {
    auto b = Action("b", 9.0f);
    auto c = Action("c", 1.0f);
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>(
        "", std::make_shared<GameUnitActionConfigList>(GameUnitActionConfigList{b, c}));
    // The old list holds b and c, the table a and b. The result follows the table's order: a is
    // new, b keeps its object, and c is gone. The second row also shows that "1e3" is read as 1000
    // and that enum names match in lower case.
    asset->Import(ReadCSVTable(std::string(ActionsHeader) +
                                   "\na,Attack,icon_a,Enemy,1.5,0,2,3,\n"
                                   "b,ProjectileAttack,icon_b,enemy,2.5,1e3,7,4,wisdom",
                               "actions.csv"));
    const auto& list = *asset->DefaultList();
    ASSERT_EQ(IdsOf(list), (std::vector<std::string>{"a", "b"}));
    EXPECT_NE(list[0], b);
    EXPECT_EQ(list[1], b);  // the same object, updated
    EXPECT_EQ(b->TypeId, "ProjectileAttack");
    EXPECT_EQ(b->Cooldown, 2.5f);
    EXPECT_EQ(b->RequiredMana, BigDouble(1000));
    EXPECT_EQ(b->TargetType, GameUnitActionTargetType::Enemy);
    ASSERT_EQ(b->Values.size(), 1u);
    // The flag follows from the cell beside the value: "wisdom" turns it on for b, and the blank
    // cell leaves it off for a.
    EXPECT_TRUE(b->Values[0].ScaleWithAttribute);
    EXPECT_EQ(b->Values[0].ScalingAttribute, GameUnitAttribute::Wisdom);
    EXPECT_EQ(list[0]->Icon, "icon_a");
    EXPECT_FALSE(list[0]->Values[0].ScaleWithAttribute);
    EXPECT_EQ(list[0]->Values[0].ValueAmount, BigDouble(3));
}

TEST(GameUnitActionImport, StopsItsValuesAtTheFirstGapInTheNumbers) {
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>(
        "", std::make_shared<GameUnitActionConfigList>());
    // There is no Value#3 column, so reading ends after 10 and 20, and the 40 under Value#4 is
    // left out.
    asset->Import(ReadCSVTable(
        "Id,TypeId,Icon,TargetType,Cooldown,RequiredMana,MaximumRange,Value#1,Value#2,Value#4\n"
        "a,Attack,,None,1,0,2,10,20,40",
        "actions.csv"));
    const auto& values = (*asset->DefaultList())[0]->Values;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[1].ValueAmount, BigDouble(20));
}

// The parameter is a whole header line; the data row stays the same for all spellings.
class GameUnitActionImportHeaders : public ::testing::TestWithParam<const char*> {};

TEST_P(GameUnitActionImportHeaders, ReadHeadersInAnyCase) {
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>();
    // The cells vary in case as well: "SELF" and "Agility" must both find their enum values.
    asset->Import(ReadCSVTable(
        std::string(GetParam()) + "\nslash,Attack,i,SELF,0.5,0,1.25,7,Agility", "actions.csv"));
    const auto& action = *(*asset->DefaultList())[0];
    EXPECT_EQ(action.Id, "slash");
    EXPECT_EQ(action.TargetType, GameUnitActionTargetType::Self);
    // 1.25 has an exact float form, so a plain equality check holds.
    EXPECT_EQ(action.MaximumRange, 1.25f);
    EXPECT_EQ(action.Values[0].ScalingAttribute, GameUnitAttribute::Agility);
}

INSTANTIATE_TEST_SUITE_P(
    Spellings, GameUnitActionImportHeaders,
    ::testing::Values(ActionsHeader,
                      "ID,TYPEID,ICON,TARGETTYPE,COOLDOWN,REQUIREDMANA,MAXIMUMRANGE,VALUE#1,"
                      "VALUE#1.SCALINGATTRIBUTE",
                      "id,typeid,icon,targettype,cooldown,requiredmana,maximumrange,value#1,"
                      "value#1.scalingattribute"));

// The first row is valid by itself and would set b's cooldown to 1. That the cooldown is still 9
// afterwards shows that the repeated key is found before an existing config is written to.
TEST(GameUnitActionImport, StoresNothingWhenAKeyRepeats) {
    auto b = Action("b", 9.0f);
    const auto before = std::make_shared<GameUnitActionConfigList>(GameUnitActionConfigList{b});
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>("", before);
    EXPECT_THROW_MESSAGE(
        asset->Import(ReadCSVTable(std::string(ActionsHeader) + "\nb,Attack,,None,1,0,1,1,\n"
                                                                "b,Attack,,None,2,0,1,1,",
                                   "actions.csv")),
        Platform::ArgumentException, "An item with the same key has already been added. Key: b");
    // Compares pointers: the asset must still hold the very list it was loaded with, not an equal
    // copy.
    EXPECT_EQ(asset->DefaultList(), before);
    EXPECT_EQ(b->Cooldown, 9.0f);
}

// The row for b is good and comes before the bad one, so an importer that wrote row by row would
// already have changed b when the error came. All cells must therefore be parsed before a kept
// config is touched.
TEST(GameUnitActionImport, ChangesNoConfigWhenALaterCellFails) {
    auto b = Action("b", 9.0f);
    const auto before = std::make_shared<GameUnitActionConfigList>(GameUnitActionConfigList{b});
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>("", before);
    // Caught by hand because the test needs the exception object, to ask it for the location of
    // the cell.
    try {
        asset->Import(ReadCSVTable(std::string(ActionsHeader) + "\nb,Attack,,None,1,0,1,1,\n"
                                                                "c,Attack,,Nowhere,2,0,1,1,",
                                   "actions.csv"));
        ADD_FAILURE() << "the import succeeded";
    } catch (const Platform::ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Requested value 'Nowhere' was not found.");
        ASSERT_NE(Parsing::LocationOf(error), nullptr);
        EXPECT_EQ(Parsing::LocationOf(error)->Where(), "actions.csv:3:4");
    }
    EXPECT_EQ(asset->DefaultList(), before);
    EXPECT_EQ(b->Cooldown, 9.0f);
    // Still the default, though b's row says "Attack".
    EXPECT_EQ(b->TypeId, "");
}

TEST(GameUnitActionImport, TakesAMissingListForAnEmptyOne) {
    auto asset = LoadAsset<GameUnitActionConfigListReactiveAsset>();
    // Makes sure the asset starts with no default list to fall back on, so the import has to
    // create one.
    ASSERT_FALSE(asset->UseDefaultValue());
    asset->Import(ReadCSVTable(std::string(ActionsHeader) + "\na,Attack,,None,1,0,1,1,", "a.csv"));
    EXPECT_EQ(IdsOf(*asset->DefaultList()), std::vector<std::string>{"a"});
    // After the reset the current value is the imported list itself, which shows that the import
    // made it usable as the default.
    asset->ResetValue();
    EXPECT_EQ(asset->Value(), asset->DefaultList());
}

// Covers both kinds of gap, blank cells and an absent column. The goblin has stats 1 and 2 and a
// blank third, so it gets two; no Action#2 column exists, so "never" under Action#3 is not read.
// The knight's second stat is blank, so its filled third one is skipped and one stat remains.
TEST(GameUnitImport, ReadsStatsAndActionsUpToTheirGaps) {
    auto kept = std::make_shared<GameUnitConfig>();
    // Units are matched by TypeId, so this object must be the one that receives the goblin row.
    kept->TypeId = "goblin";
    auto asset = LoadAsset<GameUnitConfigListReactiveAsset>(
        "", std::make_shared<GameUnitConfigList>(GameUnitConfigList{kept}));
    asset->Import(
        ReadCSVTable("TypeId,Stat#1.Id,Stat#1.Value,Stat#2.Id,Stat#2.Value,Stat#3.Id,Stat#3.Value,"
                     "Action#1.Id,Action#3.Id\n"
                     "goblin,Vitality,4,Strength,2.5,,,stab,never\n"
                     "knight,Agility,30,,,Vitality,9,slash,",
                     "units.csv"));
    const auto& list = *asset->DefaultList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], kept);
    ASSERT_EQ(kept->Stats.size(), 2u);
    EXPECT_EQ(kept->Stats[1].StatId(), "Strength");
    EXPECT_EQ(kept->Stats[1].Value(), BigDouble(2.5));
    // The table has no mode column; a unit's stats come out as Add.
    EXPECT_EQ(kept->Stats[1].Mode(), ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add);
    EXPECT_EQ(kept->ActionIds, std::vector<std::string>{"stab"});
    EXPECT_EQ(list[1]->Stats.size(), 1u);
}

// The same rule as for actions, checked for the unit importer: with no earlier list, the first row
// becomes entry 0.
TEST(GameUnitImport, TakesAMissingListForAnEmptyOne) {
    auto asset = LoadAsset<GameUnitConfigListReactiveAsset>();
    asset->Import(ReadCSVTable("TypeId,Stat#1.Id,Stat#1.Value\ngoblin,Vitality,4", "units.csv"));
    EXPECT_EQ((*asset->DefaultList())[0]->TypeId, "goblin");
}

// Eleven columns, of which Id and Name belong to the level and the rest to one stage. A level with
// several stages fills the first two in its first row and leaves them blank below.
const char* const LevelsHeader =
    "Id,Name,Stage.Index,Stage.TargetEnemyKillCount,Stage.TargetSpawnCount,"
    "Stage.SpawnDistanceToPlayerRange.x,Stage.SpawnDistanceToPlayerRange.y,"
    "Stage.DespawnDistanceToPlayer,Stage.DifficultyMultiplier,Stage.UnitId#1,Stage.UnitId#2";

// Stage.Index tells stages apart but does not set their place. The rows carry 1, 7 and 3 and
// become stages 1, 2 and 3 in table order; the wholly blank row between them adds none. Both the
// level list and the stage list start with a null entry, so one level gives a size of 2 and three
// stages give a size of 4.
TEST(GameLevelImport, NumbersTheStageGroupsFromOneAfterAnEmptyEntry) {
    auto asset = LoadAsset<GameLevelConfigListReactiveAsset>();
    asset->Import(ReadCSVTable(std::string(LevelsHeader) +
                                   "\nwoods,Whispering Woods,1,15,4,6,10,20,1,goblin,\n"
                                   ",,,,,,,,,,\n"
                                   ",,7,20,5,6,10,20,1.5,goblin,archer\n"
                                   ",,3,25,5,6.5,11,20,2e3,,",
                               "levels.csv"));
    const auto& list = *asset->DefaultList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], nullptr);
    const GameLevelConfig& woods = *list[1];
    EXPECT_EQ(woods.Name, "Whispering Woods");
    ASSERT_EQ(woods.Stages.size(), 4u);
    EXPECT_EQ(woods.Stages[0], nullptr);
    EXPECT_EQ(woods.Stages[1]->TargetEnemyKillCount, BigDouble(15));
    const GameUnitSpawnerConfig& second = woods.Stages[2]->UnitSpawnerConfig;
    // This is the row with index 7, now at place 2.
    EXPECT_EQ(second.TargetSpawnCount, 5);
    EXPECT_EQ(second.SpawnableUnitTypeIds, (std::vector<std::string>{"goblin", "archer"}));
    EXPECT_EQ(second.DifficultyMultiplier, BigDouble(1.5));
    const GameUnitSpawnerConfig& third = woods.Stages[3]->UnitSpawnerConfig;
    EXPECT_EQ(third.SpawnDistanceToPlayerRange, (Platform::Vector2{6.5f, 11.0f}));
    // Both unit cells of the last row are blank, which gives an empty list and no error.
    EXPECT_TRUE(third.SpawnableUnitTypeIds.empty());
    EXPECT_EQ(third.DifficultyMultiplier, BigDouble(2000));
}

// Imports a two-stage table, then the same table with a third stage. The level and its second
// stage must keep their objects, while the new stage is added at place 3. The second import also
// has to cope with the null entries that the first one left at the front of both lists.
TEST(GameLevelImport, ReusesTheStagesOfAReusedLevelByNumber) {
    auto asset = LoadAsset<GameLevelConfigListReactiveAsset>();
    const std::string table = std::string(LevelsHeader) +
                              "\nwoods,W,1,15,4,6,10,20,1,goblin,\n"
                              ",,2,20,5,6,10,20,1.5,goblin,";
    asset->Import(ReadCSVTable(table, "levels.csv"));
    // Holding shared pointers keeps the old objects alive, so a newly made object cannot pass the
    // check by landing on a freed address.
    const auto level = (*asset->DefaultList())[1];
    const auto stage2 = level->Stages[2];
    // The table text has no final line break, so the added row brings its own.
    asset->Import(ReadCSVTable(table + "\n,,3,30,6,6,10,20,2,brute,", "levels.csv"));
    EXPECT_EQ((*asset->DefaultList())[1], level);
    ASSERT_EQ(level->Stages.size(), 4u);
    EXPECT_EQ(level->Stages[2], stage2);
    EXPECT_EQ(level->Stages[3]->UnitSpawnerConfig.SpawnableUnitTypeIds,
              std::vector<std::string>{"brute"});
}

// The second row has no Id and so belongs to the same level, where index 1 is already taken. The
// key in the message is the stage index, not the level's Id.
TEST(GameLevelImport, RefusesAStageIndexThatRepeatsWithinALevel) {
    auto asset = LoadAsset<GameLevelConfigListReactiveAsset>();
    EXPECT_THROW_MESSAGE(asset->Import(ReadCSVTable(std::string(LevelsHeader) +
                                                        "\nwoods,W,1,15,4,6,10,20,1,goblin,\n"
                                                        ",,1,20,5,6,10,20,1.5,goblin,",
                                                    "levels.csv")),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: 1");
    // The asset had no list before the failed import and must not have gained one.
    EXPECT_FALSE(asset->UseDefaultValue());
}

}  // namespace
}  // namespace Qor::Falvenor::Game
