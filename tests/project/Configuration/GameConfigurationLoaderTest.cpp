/*
 * Checks how the JSON files of the game's configuration become GameConfigurationAssets and how the
 * loader refuses damaged ones. Some tests load the shipped folder as it is and look at its
 * content. The others take a ConfigCopy, alter or remove something in it and then run the loader
 * on the copy, which leaves the shipped files untouched. The refusal table drives one test body:
 * each row spoils a single value and gives the exact message expected, made of the file's path,
 * the path of the field and the problem.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/core/Exceptions.h"
#include "platform/services/ScriptedRandom.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Domain/Gear/GearController.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"
#include "tests/support/GameConfigFolder.h"

namespace Qor::Falvenor::Configuration {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Services::Testing::TempFolder;

std::filesystem::path GameConfigFolder() { return Qor::Testing::GameConfigFolder(); }

// ConfigCopy copies exactly these files, so a new file that the loader requires must be added here
// or every load from a copy fails. The lucky wheel, lucky draw and battle pass files are left out,
// which works because the loader accepts a folder without them.
const char* const Files[] = {"unit-stats.json",     "enemy-ai.json",
                             "tap-damage.json",     "loot.json",
                             "actions.json",        "units.json",
                             "heroes.json",         "gear.json",
                             "levels.json",         "starting-inventory.json",
                             "live-ops-events.json"};

// Json is the ordered variant, so a file that Change reads and writes back keeps the order of its
// keys.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// A copy of the game's configuration in a temporary folder, for a test to spoil.
struct ConfigCopy {
    // The folder member exists before this body runs, although it is declared last. copy_file
    // throws when a source is missing, so an absent shipped file fails the test here and not later
    // in the loader.
    ConfigCopy() {
        for (const char* file : Files)
            std::filesystem::copy_file(GameConfigFolder() / file, folder / file);
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // before a following Load reads it.
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(folder / file, std::ios::trunc) << text;
    }
    // Sets (or with no value removes) the value at a JSON pointer of one file.
    void Change(const std::string& file, const std::string& pointer,
                const std::optional<std::string>& value) const {
        // The value is JSON text, so a string needs quotes of its own: "\"lots\"" writes a text,
        // while "2.5" writes a number. An empty pointer stands for the whole document, which is
        // how a row replaces a top-level array with an object.
        Json json = ReadJson(folder / file);
        const Json::json_pointer at(pointer);
        if (value) {
            // Indexing by pointer creates a key that is not there yet; the row with the misspelled
            // ChaseRadiuss relies on this to add an unknown field.
            json[at] = Json::parse(*value);
        } else {
            // Erasing by name works on objects only, so a removal must point at a field and not at
            // an array element or the document itself.
            json[at.parent_pointer()].erase(at.back());
        }
        Write(file, json.dump(4));
    }
    // Uses forward slashes on every platform, the form in which the loader's format errors give
    // the path.
    std::string Path(const std::string& file) const { return (folder / file).generic_string(); }

    TempFolder folder;
};

TEST(GameConfiguration, TheGamesDataHasItsFirstHour) {
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(GameConfigFolder());

    // Three heroes of twenty levels (entry 0 is the placeholder), each a unit type of its own.
    const auto& heroes = *assets.heroes->Value();
    ASSERT_EQ(heroes.size(), 3u);
    // Heroes and enemies share the units list. The hero ids are collected first so that the loop
    // over the units can leave them out and count the rest as enemies.
    std::set<std::string> heroIds;
    for (const auto& hero : heroes) {
        EXPECT_EQ(hero->Levels.size(), 21u) << hero->Id;
        // The null entry makes the index equal to the level number: entry 1 is level 1 and entry
        // 20 is the last.
        EXPECT_EQ(hero->Levels[0], nullptr);
        heroIds.insert(hero->Id);
    }

    // Eight enemy kinds, each with its actions.
    int enemyKinds = 0;
    for (const auto& unit : *assets.units->Value()) {
        if (heroIds.contains(unit->TypeId)) continue;
        ++enemyKinds;
        EXPECT_FALSE(unit->ActionIds.empty()) << unit->TypeId;
    }
    EXPECT_EQ(enemyKinds, 8);

    // Ten levels of five stages, behind their placeholders.
    const auto& levels = *assets.levels->Value();
    // Ten levels and the placeholder make 11 entries; five stages and theirs make the 6 checked
    // below.
    ASSERT_EQ(levels.size(), 11u);
    EXPECT_EQ(levels[0], nullptr);
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_EQ(levels[i]->Stages.size(), 6u);

    // Every gear slot with a few gear types.
    std::map<Gear::GearSlot, int> perSlot;
    // Holds addresses, so it counts distinct objects and not equal contents. With at least three
    // gear types in each of six slots there are 18 or more pieces; if each had a configuration of
    // its own, the set would hold that many instead of 6.
    std::set<const Gear::GearSlotConfig*> slotConfigs;
    for (const auto& gear : *assets.gear->Value()) {
        ++perSlot[gear->SlotConfig->Slot];
        slotConfigs.insert(gear->SlotConfig.get());
    }
    ASSERT_EQ(perSlot.size(), 6u);
    for (const auto& [slot, count] : perSlot) EXPECT_GE(count, 3) << static_cast<int>(slot);
    EXPECT_EQ(slotConfigs.size(), 6u);  // one shared configuration per slot

    EXPECT_FALSE(assets.startingInventory->Value()->StartingInventory.Items().empty());
}

// A piece rolls each stat change between ValueMax - ValueMin (the highest draw) and ValueMax (the
// lowest): every shipped stat change gains at least 1 at its worst and ValueMax at its best.
TEST(GameConfiguration, EveryGearStatChangeRollsAGainOfAtLeastOne) {
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(GameConfigFolder());
    for (const auto& gear : *assets.gear->Value()) {
        for (const Gear::GearConfig::StatChange& change : gear->StatChanges) {
            // ValueMin is a span taken off ValueMax, not a lower bound. With ValueMin 4 and
            // ValueMax 10, a draw of 1 gives 10 - 4 = 6 and a draw of 0 gives 10. Data with both
            // at 10 could roll 0, which the check on the worst piece catches.
            Platform::Services::ScriptedRandom highestDraw{1.0f};
            Platform::Services::ScriptedRandom lowestDraw{0.0f};
            Gear::GearController::StatChange worst;
            Gear::GearController::StatChange best;
            worst.Set(change, BigDouble::One, highestDraw);
            best.Set(change, BigDouble::One, lowestDraw);
            EXPECT_GE(worst.Value().ToDouble(), 1.0) << gear->TypeId << " " << change.StatId;
            // The best roll must equal ValueMax exactly, with no tolerance, so a lowest draw may
            // not lose anything to rounding.
            EXPECT_EQ(best.Value(), change.ValueMax) << gear->TypeId << " " << change.StatId;
        }
    }
}

// The comparisons are between pointers: the container must hand out the very records that the
// assets hold, not equal copies.
TEST(GameConfiguration, AContainerBuiltFromTheAssetsBindsEveryRecordUnderTheEmptyKey) {
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(GameConfigFolder());
    // The bindings come from the list that All() returns, so an asset left out of that list can't
    // be resolved by its type.
    const auto container = std::make_shared<Bootstrapping::BootstrappingContainer>(assets.All());

    EXPECT_EQ(container->Get<Game::GameUnitStatsConfig>(), assets.unitStats->Value());
    EXPECT_EQ(container->Get<Game::GameUnitEnemyAIConfig>(), assets.enemyAI->Value());
    EXPECT_EQ(container->Get<Game::GameTapDamageConfig>(), assets.tapDamage->Value());
    EXPECT_EQ(container->Get<Game::GameUnitLootConfig>(), assets.loot->Value());
    EXPECT_EQ(container->Get<Game::GameUnitActionConfigList>(), assets.actions->Value());
    EXPECT_EQ(container->Get<Game::GameUnitConfigList>(), assets.units->Value());
    EXPECT_EQ(container->Get<Heroes::HeroConfigList>(), assets.heroes->Value());
    EXPECT_EQ(container->Get<Gear::GearConfigList>(), assets.gear->Value());
    EXPECT_EQ(container->Get<Game::GameLevelConfigList>(), assets.levels->Value());
    EXPECT_EQ(container->Get<Grubbletin::Inventory::StartingInventoryConfig>(),
              assets.startingInventory->Value());
}

TEST(GameConfiguration, ReadsEveryFormOfItsValues) {
    ConfigCopy copy;
    // A number may be written as text, with an exponent: "2.5e1" is 2.5 times 10, so 25 is
    // expected below.
    copy.Change("actions.json", "/0/values/0/ValueAmount", "\"2.5e1\"");
    // Enumerations are read by number as well as by name; 2 is expected to give Enemy.
    copy.Change("actions.json", "/0/TargetType", "2");
    // Names match without regard to case.
    copy.Change("gear.json", "/0/SlotConfig", "\"hEaD\"");
    // The slots count from 0 in the order Accessory, Belt, Chest, Gloves, Head, Shoes, so 5 is the
    // last one, Shoes.
    copy.Change("gear.json", "/1/SlotConfig", "5");
    // Leaves out the Mode on purpose; the stat must then come out as Add.
    copy.Change("units.json", "/0/stats/0", R"({"StatId": "Vitality", "Value": 7})");
    // These two fields are optional and fall back to defaults, 10 and 0.05. Others are required:
    // removing an action's Cooldown is refused in the table below.
    copy.Change("unit-stats.json", "/HealthPerVitality", std::nullopt);
    copy.Change("tap-damage.json", "/MinTapInterval", std::nullopt);

    const GameConfigurationAssets assets = GameConfigurationLoader().Load(copy.folder.Path());

    const auto& action = *assets.actions->Value()->at(0);
    EXPECT_EQ(action.Values[0].ValueAmount, BigDouble(25));
    EXPECT_EQ(action.TargetType, Game::GameUnitActionTargetType::Enemy);
    EXPECT_EQ(assets.gear->Value()->at(0)->SlotConfig->Slot, Gear::GearSlot::Head);
    EXPECT_EQ(assets.gear->Value()->at(1)->SlotConfig->Slot, Gear::GearSlot::Shoes);
    const auto& stat = assets.units->Value()->at(0)->Stats[0];
    EXPECT_EQ(stat.StatId(), "Vitality");
    EXPECT_EQ(stat.Value(), BigDouble(7));
    EXPECT_EQ(stat.Mode(), ProcessingPipelines::IProcessingPipelineStat<>::Mode::Add);
    EXPECT_EQ(assets.unitStats->Value()->HealthPerVitality, BigDouble(10));  // the default
    EXPECT_FLOAT_EQ(assets.tapDamage->Value()->MinTapInterval, 0.05f);
}

// One row of the refusal table: which value to spoil, what to put there and the message that must
// follow.
struct SpoilCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    const char* file;
    // Written as a JSON pointer such as "/0/levels/2/RequiredExperience", while the expected error
    // names the same field as "[0].levels[2].RequiredExperience".
    const char* pointer;
    std::optional<std::string> value;  // none: the field is removed
    const char* error;                 // after "<file>: "

    // GoogleTest finds this through the argument's type and prints the row's name in place of the
    // raw bytes of the struct.
    friend void PrintTo(const SpoilCase& c, std::ostream* os) { *os << c.name; }
};

class GameConfigurationRefusal : public ::testing::TestWithParam<SpoilCase> {};

// The message is compared with the path of the file that was changed. For a broken reference this
// means the file holding the reference is blamed, not the one that lacks the target: an unknown
// action id in units.json is reported against units.json.
TEST_P(GameConfigurationRefusal, NamesTheFileAndTheField) {
    const SpoilCase& c = GetParam();
    ConfigCopy copy;
    copy.Change(c.file, c.pointer, c.value);
    EXPECT_THROW_MESSAGE(GameConfigurationLoader().Load(copy.folder.Path()),
                         Platform::FormatException, copy.Path(c.file) + ": " + c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, GameConfigurationRefusal,
    ::testing::Values(
        SpoilCase{"AMissingField", "actions.json", "/0/Cooldown", std::nullopt,
                  "[0].Cooldown: missing"},
        SpoilCase{"ARepeatedScheduleId", "live-ops-events.json", "/Events/1/Id", "\"lucky-wheel\"",
                  "Events[1].Id: another entry has the id 'lucky-wheel' too"},
        SpoilCase{"AFractionalTimestamp", "live-ops-events.json",
                  "/Events/0/StartTimestampInSeconds", "1.5",
                  "Events[0].StartTimestampInSeconds: expected a whole number of 64 bits, found "
                  "1.5"},
        SpoilCase{"AnUnknownField", "enemy-ai.json", "/ChaseRadiuss", "10",
                  "ChaseRadiuss: unknown field (the fields are WanderRadiusRange, ChaseRadius and "
                  "WanderCooldownRange)"},
        SpoilCase{"AWrongKind", "units.json", "/1/stats/0/Value", "true",
                  "[1].stats[0].Value: expected a number or a text holding one, found true"},
        SpoilCase{"ATextThatIsNoNumber", "heroes.json", "/0/levels/2/RequiredExperience",
                  "\"lots\"",
                  "[0].levels[2].RequiredExperience: expected a number, found \"lots\""},
        SpoilCase{"AFractionForAWholeNumber", "heroes.json",
                  "/0/levels/1/RequiredTapsSupportAction", "2.5",
                  "[0].levels[1].RequiredTapsSupportAction: expected a whole number from 1 to "
                  "2147483647, found 2.5"},
        SpoilCase{"ANumberBeyondAFloat", "actions.json", "/3/MaximumRange", "1e300",
                  "[3].MaximumRange: expected a number that fits a 32-bit float, found 1e+300"},
        SpoilCase{"ANegativeCooldown", "actions.json", "/1/Cooldown", "-1",
                  "[1].Cooldown: expected a number of at least 0, found -1"},
        SpoilCase{"AnEmptyId", "actions.json", "/2/Id", "\"\"",
                  "[2].Id: expected a text that is not empty"},
        SpoilCase{"ATwiceUsedId", "units.json", "/4/TypeId", "\"goblin\"",
                  "[4].TypeId: another entry has the id 'goblin' too"},
        SpoilCase{"AnUnknownStat", "units.json", "/0/stats/1/StatId", "\"Strenght\"",
                  "[0].stats[1].StatId: no unit stat is named 'Strenght'"},
        SpoilCase{"AnUnknownMode", "gear.json", "/0/statChanges/0/Mode", "\"Plus\"",
                  "[0].statChanges[0].Mode: expected Add, AddToMultiplier, Multiply or "
                  "AddPostMultiply (or its number, 0 to 3), found \"Plus\""},
        SpoilCase{"AnUnknownSlot", "gear.json", "/3/SlotConfig", "\"Neck\"",
                  "[3].SlotConfig: expected Accessory, Belt, Chest, Gloves, Head or Shoes (or its "
                  "number, 0 to 5), found \"Neck\""},
        SpoilCase{"AnUnknownActionKind", "actions.json", "/0/TypeId", "\"Fireball\"",
                  "[0].TypeId: no action kind is named 'Fireball' (the kinds are Attack, "
                  "ProjectileAttack, DancingBlade, PoisonCloud, PoisonRay, RootAura and "
                  "RasBlessing)"},
        SpoilCase{"TooFewValuesForTheKind", "actions.json", "/2/values",
                  R"([{"ValueAmount": 1.2}])",
                  "[2].values: a \"ProjectileAttack\" action reads 2 values, found 1"},
        SpoilCase{"AProjectileThatNeverArrives", "actions.json", "/2/values/1/ValueAmount", "0",
                  "[2].values[1]: value 1 of a \"ProjectileAttack\" action is its flight speed "
                  "and must be above 0"},
        SpoilCase{"AUnitWithAnUnknownAction", "units.json", "/1/actionIds/0", "\"goblin-stabb\"",
                  "[1].actionIds[0]: no action 'goblin-stabb' in actions.json"},
        SpoilCase{"AHeroWithoutAUnit", "heroes.json", "/0/Id", "\"paladin\"",
                  "[0].Id: no unit type 'paladin' in units.json"},
        SpoilCase{"AnUnknownSupportAction", "heroes.json", "/0/levels/3/SupportAction", "\"smite\"",
                  "[0].levels[3].SupportAction: no action 'smite' in actions.json"},
        SpoilCase{"AHeroWithoutLevelOne", "heroes.json", "/0/levels", "[null]",
                  "[0].levels: expected entry 0 (null, the placeholder) and at least one level "
                  "after it"},
        SpoilCase{"APlayedPlaceholder", "levels.json", "/0", R"({"Id": "zero", "stages": []})",
                  "[0]: entry 0 is the placeholder that is never used and must be null"},
        SpoilCase{"ALevelWithoutStages", "levels.json", "/2/stages", "[null]",
                  "[2].stages: expected entry 0 (null, the placeholder) and at least one stage "
                  "after it"},
        SpoilCase{"AnUnknownSpawnableType", "levels.json",
                  "/1/stages/2/UnitSpawnerConfig/spawnableUnitTypeIds/1", "\"dragon\"",
                  "[1].stages[2].UnitSpawnerConfig.spawnableUnitTypeIds[1]: no unit type "
                  "'dragon' in units.json"},
        SpoilCase{"NothingToSpawn", "levels.json",
                  "/1/stages/1/UnitSpawnerConfig/spawnableUnitTypeIds", "[]",
                  "[1].stages[1].UnitSpawnerConfig.spawnableUnitTypeIds: expected at least one "
                  "unit type"},
        SpoilCase{"AnInsideOutRing", "levels.json",
                  "/1/stages/1/UnitSpawnerConfig/SpawnDistanceToPlayerRange",
                  R"({"x": 10, "y": 6})",
                  "[1].stages[1].UnitSpawnerConfig.SpawnDistanceToPlayerRange: expected x at most "
                  "y, found {\"x\":10,\"y\":6}"},
        SpoilCase{"ARingOfNoSize", "levels.json",
                  "/1/stages/1/UnitSpawnerConfig/SpawnDistanceToPlayerRange", R"({"x": 0, "y": 0})",
                  "[1].stages[1].UnitSpawnerConfig.SpawnDistanceToPlayerRange.y: expected a "
                  "number above 0, found 0"},
        SpoilCase{"AStageWithoutKills", "levels.json", "/3/stages/5/TargetEnemyKillCount", "0",
                  "[3].stages[5].TargetEnemyKillCount: expected a number above 0, found 0"},
        SpoilCase{"AStageThatSpawnsNothing", "levels.json",
                  "/1/stages/1/UnitSpawnerConfig/TargetSpawnCount", "0",
                  "[1].stages[1].UnitSpawnerConfig.TargetSpawnCount: expected a whole number from "
                  "1 to 2147483647, found 0"},
        SpoilCase{"AUnitWithoutActions", "units.json", "/1/actionIds", "[]",
                  "[1].actionIds: expected at least one action"},
        SpoilCase{"NoDamageFromStrength", "unit-stats.json", "/DamagePerStrength", "0",
                  "DamagePerStrength: expected a number above 0, found 0"},
        SpoilCase{"NoSpeedFromAgility", "unit-stats.json", "/MovementSpeedPerAgility", "\"0\"",
                  "MovementSpeedPerAgility: expected a number above 0, found \"0\""},
        SpoilCase{"AKeyChanceAboveOne", "loot.json", "/KeyDropChance", "1.5",
                  "KeyDropChance: expected a chance from 0 to 1, found 1.5"},
        SpoilCase{"ANegativeLootSpread", "loot.json", "/GoldDropMin", "11",
                  "GoldDropMin: expected at most GoldDropMax (10), found 11"},
        SpoilCase{"ANoZeroDivider", "unit-stats.json", "/PrimaryAttributeScalingDivider", "0",
                  "PrimaryAttributeScalingDivider: expected a number above 0, found 0"},
        SpoilCase{"ANonObjectVector", "enemy-ai.json", "/WanderRadiusRange", "[1, 3]",
                  "WanderRadiusRange: expected an object, found an array"},
        SpoilCase{"AStartingItemWithoutAnId", "starting-inventory.json",
                  "/StartingInventory/1/UniqueId", "\"\"",
                  "StartingInventory[1].UniqueId: expected a text that is not empty"},
        SpoilCase{"AListThatIsNoList", "gear.json", "", R"({"TypeId": "ring"})",
                  "(top level): expected an array, found an object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameConfiguration, WithoutTheLiveOpsFileThereAreNoSchedules) {
    ConfigCopy copy;
    std::filesystem::remove(copy.folder.Path() / "live-ops-events.json");
    const GameConfigurationAssets assets = GameConfigurationLoader().Load(copy.folder.Path());
    // The asset is still there and holds an empty list, so users of the schedules need no null
    // check. The wheels and draws differ: without their files those assets are null.
    ASSERT_TRUE(assets.liveOpsEvents->Value());
    EXPECT_TRUE(assets.liveOpsEvents->Value()->empty());
}

TEST(GameConfiguration, AMissingFileIsNamed) {
    ConfigCopy copy;
    std::filesystem::remove(copy.folder / "loot.json");
    // A missing file has its own exception type, and its message gives the path in the platform's
    // native form, hence string() here and not Path().
    EXPECT_THROW_MESSAGE(GameConfigurationLoader().Load(copy.folder.Path()),
                         Platform::FileNotFoundException,
                         "Could not find file '" + (copy.folder / "loot.json").string() + "'.");
}

TEST(GameConfiguration, AFileThatIsNotJsonIsNamedWithWhereItBreaks) {
    ConfigCopy copy;
    copy.Write("units.json", "[\n  {\"TypeId\": \"knight\",\n  }\n]");
    try {
        GameConfigurationLoader().Load(copy.folder.Path());
        // Reached only if the load succeeds; an exception of another type leaves the test body and
        // fails it too.
        ADD_FAILURE() << "a broken file was loaded";
    } catch (const Platform::FormatException& error) {
        const std::string expected =
            copy.Path("units.json") + ": not valid JSON: parse error at line 3, column 3:";
        // Compares only the beginning, because the JSON library's own wording follows the position
        // and may change with the library.
        EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Configuration
