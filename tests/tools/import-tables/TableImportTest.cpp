/*
 * Runs the table importer over the game's real tables and over temporary copies with one cell or
 * file spoilt. Good imports are checked in memory, read back through the game's loader or compared
 * with the configuration the build wrote. For bad ones a test copies the tables, spoils the copy,
 * runs the import through Refusal and compares the message word for word; many then list the
 * output folder to see that the failed run left nothing behind. Expected counts, lines and columns
 * follow the present contents of the tables, so an edit there can call for an edit here.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "project/Configuration/GameConfigurationLoader.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/GameConfigFolder.h"
#include "tools/import-tables/TableImport.h"

namespace Qor::Falvenor::Tools {
namespace {

using Platform::Services::Testing::TempFolder;

// An empty QOR_SOURCE_DIR counts as unset. Without it the root is found by going up from this
// source file: the four steps leave import-tables, tools, tests and then the root itself, so
// moving the file to another depth means changing their number.
std::filesystem::path SourceDir() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir) return dir;
    // This file is tests/tools/import-tables/TableImportTest.cpp of the source tree.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
}

std::filesystem::path GameTables() { return SourceDir() / "assets" / "tables"; }

// Binary mode keeps carriage returns as they are, which the line-ending test depends on. A file
// that cannot be opened gives an empty string, not an error.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed when the
// statement ends and the importer can read the complete text straight afterwards.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A copy of the game's tables in a temporary folder, for a test to spoil.
struct TablesCopy {
    // The folder member is declared last but already exists when this body runs, so the files can
    // be copied straight into it. The copy is flat: each table keeps its file name, which is how
    // the importer finds it.
    TablesCopy() {
        for (const auto& entry : std::filesystem::directory_iterator(GameTables()))
            std::filesystem::copy_file(entry.path(), folder / entry.path().filename());
    }
    // Puts `text` into the cell at `line` (from 1) and `column` (from 1) of `file`.
    void SetCell(const std::string& file, int line, int column, const std::string& text) const {
        std::vector<std::string> lines;
        std::stringstream in(ReadText(folder / file));
        for (std::string each; std::getline(in, each);) lines.push_back(each);
        // A line number past the end of the table throws std::out_of_range here, so a case with a
        // wrong line fails instead of testing an unspoilt table.
        std::string& target = lines.at(static_cast<std::size_t>(line - 1));
        std::size_t start = 0;
        // Each pass moves start just past the next comma: for column 3 it runs twice and stops
        // after the second one. The line must have at least column - 1 commas, because a failed
        // find gives npos, and npos + 1 wraps round to 0, the first cell.
        for (int i = 1; i < column; ++i) start = target.find(',', start) + 1;
        // The last cell of a line has no comma after it; the replacement then runs to the end of
        // the line.
        const std::size_t end = target.find(',', start);
        target.replace(start, end == std::string::npos ? std::string::npos : end - start, text);
        // Each line gets a line feed back, the last one too, even if the table did not end with
        // one.
        std::string joined;
        for (const std::string& each : lines) joined += each + "\n";
        WriteText(folder / file, joined);
    }
    // The cell at `line` and `column` of `file`.
    std::string Cell(const std::string& file, int line, int column) const {
        std::stringstream in(ReadText(folder / file));
        std::string each;
        for (int i = 0; i < line; ++i) std::getline(in, each);
        std::stringstream cells(each);
        std::string cell;
        for (int i = 0; i < column; ++i) std::getline(cells, cell, ',');
        return cell;
    }
    TempFolder folder;
};

// What Run refuses the tables with, as the tool prints it; "none" when it succeeds.
std::string Refusal(const std::filesystem::path& tables, const std::filesystem::path& out) {
    try {
        // The second argument is the name that messages give the tables folder, so expected texts
        // can begin with "tables/" wherever the temporary copy lies.
        TableImport().Run(tables, "tables", out);
    } catch (const std::exception& error) {
        return DescribeImportError(error);
    }
    return "none";
}

TEST(TableImport, WritesTheGamesConfigurationThatTheGameLoads) {
    TempFolder out;
    // The config folder does not exist beforehand; the run has to create it.
    EXPECT_EQ(Refusal(GameTables(), out / "config"), "none");
    const auto assets = Configuration::GameConfigurationLoader().Load(out / "config");
    EXPECT_GE(assets.heroes->Value()->size(), 3u);
    EXPECT_EQ(out.Names(), std::vector<std::string>{"config"});  // no staging folder left
    // One file fewer is expected when an optional table is missing, as the two tests that remove
    // the battle pass tables show with 14.
    EXPECT_EQ(out.Names(out / "config").size(), 15u);
    ASSERT_NE(assets.luckyWheels, nullptr);
    EXPECT_EQ(assets.luckyWheels->Value()->size(), 1u);
    ASSERT_NE(assets.luckyDraws, nullptr);
    EXPECT_EQ(assets.luckyDraws->Value()->Configs.size(), 1u);
    ASSERT_NE(assets.battlePass, nullptr);
    EXPECT_EQ(assets.battlePass->Value()->Title, "Falvenor Pass");
}

TEST(TableImport, SetsTheBattlePassFieldsTheAssetLeavesToBeSetByHand) {
    // Import gives the assets in memory and writes no files, so this test needs no output folder.
    const auto assets = TableImport().Import(GameTables(), "assets/tables");
    ASSERT_NE(assets.battlePass, nullptr);
    EXPECT_EQ(assets.battlePass->Id(), "battle-pass");
    const auto& pass = *assets.battlePass->Value();
    EXPECT_EQ(pass.Id, "battle-pass");
    EXPECT_EQ(pass.Title, "Falvenor Pass");
    // A fatal check, because the lines below index both tracks. The first is open to everyone and
    // has no purchase; the second stays locked and must name the product that unlocks it.
    ASSERT_EQ(pass.Tracks.size(), 2u);
    EXPECT_TRUE(pass.Tracks[0].IsUnlockedByDefault);
    EXPECT_EQ(pass.Tracks[0].Purchase, nullptr);
    EXPECT_FALSE(pass.Tracks[1].IsUnlockedByDefault);
    ASSERT_NE(pass.Tracks[1].Purchase, nullptr);
    EXPECT_EQ(pass.Tracks[1].Purchase->Id(), "com.qor.falvenor.battlepass");
}

// This table is optional: without it the import still succeeds, writes one file fewer, and the
// loader gives a null battle pass. Compare gear.csv, whose absence is refused.
TEST(TableImport, TablesWithoutTheBattlePassHaveNone) {
    TablesCopy tables;
    std::filesystem::remove(tables.folder / "battle-pass.csv");
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"), "none");
    EXPECT_EQ(out.Names(out / "config").size(), 14u);
    EXPECT_EQ(Configuration::GameConfigurationLoader().Load(out / "config").battlePass, nullptr);
}

TEST(TableImport, ImportsTheBattlePassQuestsARowEach) {
    const auto assets = TableImport().Import(GameTables(), "assets/tables");
    ASSERT_EQ(assets.battlePassQuests.size(), 8u);
    const auto& quest = *assets.battlePassQuests[1]->Value();
    EXPECT_EQ(assets.battlePassQuests[1]->Id(), "daily-clear-stages");
    EXPECT_EQ(quest.Id, "daily-clear-stages");
    EXPECT_EQ(quest.GroupId, "");
    EXPECT_EQ(quest.Reset, BattlePass::BattlePassQuestConfig::ResetMode::Daily);
    EXPECT_EQ(quest.ShowOrder, 2);
    EXPECT_EQ(quest.RewardedBattlePassProgress, 40);
    ASSERT_NE(quest.Condition, nullptr);
    EXPECT_EQ(quest.Condition->Description(), "Clear {0} stages");
    EXPECT_EQ(assets.battlePassQuests[4]->Value()->Reset,
              BattlePass::BattlePassQuestConfig::ResetMode::Weekly);
}

// The quests are optional as well, but their absence gives an empty list where a missing battle
// pass gives null.
TEST(TableImport, TablesWithoutTheBattlePassQuestsHaveNone) {
    TablesCopy tables;
    std::filesystem::remove(tables.folder / "battle-pass-quests.csv");
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"), "none");
    EXPECT_EQ(out.Names(out / "config").size(), 14u);
    EXPECT_TRUE(
        Configuration::GameConfigurationLoader().Load(out / "config").battlePassQuests.empty());
}

// A spoilt cell that makes the battle pass wrong as a whole. The refusal then names the table
// without a line or column, so line and column here say just where to write the text.
struct PassRefusal {
    // Becomes the last part of the test's name, so it must be unique in its list and made of
    // letters, digits or underscores.
    const char* name;
    int line;
    int column;
    const char* text;
    const char* problem;  // after "tables/battle-pass.csv: "
};

class TableImportBattlePassRefusals : public ::testing::TestWithParam<PassRefusal> {};

// The import goes straight into a folder that already holds a file. Finding that one name
// afterwards shows that the failed run neither added files, nor left a staging folder, nor cleared
// what was there.
TEST_P(TableImportBattlePassRefusals, NameTheTableAndWriteNothing) {
    const PassRefusal& c = GetParam();
    TablesCopy tables;
    tables.SetCell("battle-pass.csv", c.line, c.column, c.text);
    TempFolder out;
    WriteText(out / "kept.json", "{}");
    EXPECT_EQ(Refusal(tables.folder.Path(), out.Path()),
              std::string("tables/battle-pass.csv: ") + c.problem);
    EXPECT_EQ(out.Names(), std::vector<std::string>{"kept.json"});
}

INSTANTIATE_TEST_SUITE_P(
    Passes, TableImportBattlePassRefusals,
    ::testing::Values(PassRefusal{"ASecondPass", 5, 1, "season-2",
                                  "expected one battle pass, found 2"},
                      PassRefusal{"ARequirementThatDoesNotIncrease", 3, 3, "100",
                                  "BattlePassConfig: level 2 has required progress less than or "
                                  "equal to the previous level"},
                      PassRefusal{"ATrackWithAMissingLevel", 4, 7, "",
                                  "BattlePassConfig: track 1 has different number of rewards "
                                  "than the first track"}),
    [](const auto& info) { return std::string(info.param.name); });

// Compares a fresh import with the files the build wrote, so the schedules must come through
// writing and loading unchanged. A build folder older than the tables makes this fail too.
TEST(TableImport, ImportsTheLiveOpsSchedulesTheBuildWrote) {
    const auto imported = TableImport().Import(GameTables(), "assets/tables");
    const auto built =
        Configuration::GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
    // The value is dereferenced on the following lines, so a null one has to end the test here.
    ASSERT_TRUE(imported.liveOpsEvents->Value());
    EXPECT_FALSE(imported.liveOpsEvents->Value()->empty());
    EXPECT_EQ(*imported.liveOpsEvents->Value(), *built.liveOpsEvents->Value());
    // A schedule can be equal on both sides and still be invalid, hence the separate check; its id
    // is printed to show which one failed.
    for (const auto& schedule : *built.liveOpsEvents->Value())
        EXPECT_EQ(schedule.FindScheduleError(), std::nullopt) << schedule.Id;
}

TEST(TableImport, ImportsTheSameRecordsTheBuildWrote) {
    const auto imported = TableImport().Import(GameTables(), "assets/tables");
    const auto built =
        Configuration::GameConfigurationLoader().Load(Qor::Testing::GameConfigFolder());
    // Must be fatal: the loop takes its length from the built actions and uses the same index on
    // the imported ones, so a shorter list would be read past its end. The check on Values inside
    // the loop is fatal for the same reason.
    ASSERT_EQ(imported.actions->Value()->size(), built.actions->Value()->size());
    for (std::size_t i = 0; i < built.actions->Value()->size(); ++i) {
        const auto& a = *(*imported.actions->Value())[i];
        const auto& b = *(*built.actions->Value())[i];
        EXPECT_EQ(a.Id, b.Id);
        // Exact equality with no tolerance, so the written files have to keep numbers in full.
        EXPECT_EQ(a.Cooldown, b.Cooldown);
        EXPECT_EQ(a.MaximumRange, b.MaximumRange);
        ASSERT_EQ(a.Values.size(), b.Values.size());
        for (std::size_t v = 0; v < a.Values.size(); ++v)
            EXPECT_EQ(a.Values[v].ValueAmount, b.Values[v].ValueAmount);
    }
    // Levels and gear are compared by count alone.
    EXPECT_EQ(imported.levels->Value()->size(), built.levels->Value()->size());
    EXPECT_EQ(imported.gear->Value()->size(), built.gear->Value()->size());
}

// A cell that cannot be read or names something unknown. Unlike PassRefusal, its line and column
// serve twice: they say where to write the text, and they must come back in the message.
struct SpoiltCell {
    const char* name;
    const char* file;
    int line;
    int column;
    const char* text;
    // The problem after "tables/<file>:<line>:<column>: "; "{cell}" stands for `text`.
    const char* problem;
};

class TableImportRefusals : public ::testing::TestWithParam<SpoiltCell> {};

// The expected message is put together from the case. ANumberThatIsNot, for one, gives
// "tables/units.csv:3:3: The input string 'lots' was not in a correct format."
TEST_P(TableImportRefusals, NameTheFileRowAndColumnOfTheBadCell) {
    const SpoiltCell& c = GetParam();
    TablesCopy tables;
    tables.SetCell(c.file, c.line, c.column, c.text);
    TempFolder out;
    WriteText(out / "kept.json", "{}");
    std::string problem = c.problem;
    // Problems without the placeholder, such as the repeated key, stay as written. The 6 is the
    // length of "{cell}", and just the first occurrence is replaced.
    if (const auto at = problem.find("{cell}"); at != std::string::npos)
        problem.replace(at, 6, c.text);
    EXPECT_EQ(Refusal(tables.folder.Path(), out.Path()),
              "tables/" + std::string(c.file) + ":" + std::to_string(c.line) + ":" +
                  std::to_string(c.column) + ": " + problem);
    EXPECT_EQ(out.Names(), std::vector<std::string>{"kept.json"});  // nothing written
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TableImportRefusals,
    ::testing::Values(
        SpoiltCell{"ANumberThatIsNot", "units.csv", 3, 3, "lots",
                   "The input string '{cell}' was not in a correct format."},
        SpoiltCell{"AnUnknownStat", "units.csv", 3, 2, "Strenght",
                   "no unit stat '{cell}' in the game"},
        SpoiltCell{"AnUnknownAction", "units.csv", 2, 12, "knight-dance",
                   "no action '{cell}' in tables/actions.csv"},
        SpoiltCell{"AnUnknownActionKind", "actions.csv", 2, 2, "Smite",
                   "no action kind '{cell}' in the game"},
        SpoiltCell{"ATargetTypeThatIsNone", "actions.csv", 2, 4, "Ally",
                   "Requested value '{cell}' was not found."},
        SpoiltCell{"AnUnknownGearSlot", "gear.csv", 2, 4, "Hat",
                   "no gear slot is named '{cell}' (the slots are Accessory, Belt, Chest, Gloves, "
                   "Head and Shoes)"},
        SpoiltCell{"AHeroThatIsNoUnit", "heroes.csv", 2, 1, "paladin",
                   "no unit type '{cell}' in tables/units.csv"},
        SpoiltCell{"ARepeatedLevelIndex", "heroes.csv", 3, 2, "1",
                   "An item with the same key has already been added. Key: 1"},
        SpoiltCell{"AnUnknownSpawnedUnit", "levels.csv", 2, 10, "dragon",
                   "no unit type '{cell}' in tables/units.csv"},
        SpoiltCell{"ABadVectorHalf", "levels.csv", 2, 7, "far",
                   "The input string '{cell}' was not in a correct format."},
        SpoiltCell{"AnIntegerThatIsAFraction", "levels.csv", 2, 5, "4.5",
                   "The input string '{cell}' was not in a correct format."},
        SpoiltCell{"ABattlePassRequirementThatIsNoNumber", "battle-pass.csv", 3, 3, "lots",
                   "The input string '{cell}' was not in a correct format."},
        SpoiltCell{"AnUnknownQuestReset", "battle-pass-quests.csv", 3, 3, "Monthly",
                   "no quest reset '{cell}' in the game"},
        SpoiltCell{"AnUnknownQuestEvent", "battle-pass-quests.csv", 2, 6, "BossDefeated",
                   "no quest event '{cell}' in the game"},
        SpoiltCell{"AQuestAmountThatIsNoNumber", "battle-pass-quests.csv", 2, 7, "many",
                   "The input string '{cell}' was not in a correct format."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableImport, NamesTheFirstMissingCellOfAShortLine) {
    TablesCopy tables;
    WriteText(tables.folder / "loot.csv", "KeyDropChance,GoldDropMin,GoldDropMax\n0.01,4\n");
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"),
              "tables/loot.csv:2:3: Index was outside the bounds of the array.");
}

TEST(TableImport, RefusesCarriageReturnsNamingTheirLine) {
    TablesCopy tables;
    const std::string text = ReadText(tables.folder / "loot.csv");
    std::string crlf;
    for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    WriteText(tables.folder / "loot.csv", crlf);
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"),
              "tables/loot.csv:1: the line ends with a carriage return; save the table with line "
              "feeds only");
}

// Values the game's loader refuses (ranges, the values an action kind reads) are named by the
// table cell they came from, or by the record's line and the field when no one cell holds them.
struct GameRefusal {
    // Used as the test's name, under the same rules as in PassRefusal.
    const char* name;
    const char* file;
    int line;
    int column;
    const char* text;
    // What the tool says after "tables/".
    const char* refusal;
};

class TableImportGameRefusals : public ::testing::TestWithParam<GameRefusal> {};

TEST_P(TableImportGameRefusals, NameTheCellTheValueCameFrom) {
    const GameRefusal& c = GetParam();
    TablesCopy tables;
    tables.SetCell(c.file, c.line, c.column, c.text);
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"), "tables/" + std::string(c.refusal));
    EXPECT_TRUE(out.Names().empty());  // nothing written, no staging folder left
}

INSTANTIATE_TEST_SUITE_P(
    Values, TableImportGameRefusals,
    ::testing::Values(
        GameRefusal{"ANegativeCooldown", "actions.csv", 2, 5, "-1",
                    "actions.csv:2:5: expected a number of at least 0, found -1.0"},
        GameRefusal{"AProjectileWithoutSpeed", "actions.csv", 4, 10, "0",
                    "actions.csv:4:10: value 1 of a \"ProjectileAttack\" action is its flight "
                    "speed and must be above 0"},
        GameRefusal{"ALevelsStageThatSpawnsNothing", "levels.csv", 3, 5, "0",
                    "levels.csv:3:5: expected a whole number from 1 to 2147483647, found 0"},
        GameRefusal{"AStageSpawningFartherThanItsRange", "levels.csv", 3, 6, "12",
                    "levels.csv:3:6: expected x at most y, found {\"x\":12.0,\"y\":10.0}"},
        GameRefusal{"AHeroLevelsSupportActionWithoutTaps", "heroes.csv", 4, 17, "0",
                    "heroes.csv:4:17: expected a whole number from 1 to 2147483647, found 0"},
        GameRefusal{"ANegativeExperience", "heroes.csv", 3, 3, "-1",
                    "heroes.csv:3:3: expected a number of at least 0, found -1.0"},
        GameRefusal{"AChanceAboveOne", "loot.csv", 2, 1, "2",
                    "loot.csv:2:1: expected a chance from 0 to 1, found 2.0"},
        GameRefusal{"ANegativeStartingAmount", "starting-inventory.csv", 2, 2, "-1",
                    "starting-inventory.csv:2:2: expected a number of at least 0, found -1.0"},
        GameRefusal{"AQuestWithNothingToCount", "battle-pass-quests.csv", 2, 7, "0",
                    "battle-pass-quests.csv:2:7: expected an amount above 0"},
        GameRefusal{"AQuestTakingProgress", "battle-pass-quests.csv", 3, 5, "-10",
                    "battle-pass-quests.csv:3:5: expected a whole number from 0 to 2147483647, "
                    "found -10"},
        GameRefusal{"TwoQuestsOfOneId", "battle-pass-quests.csv", 3, 1, "daily-defeat-enemies",
                    "battle-pass-quests.csv:3:1: An item with the same key has already been "
                    "added. Key: daily-defeat-enemies"},
        // No one cell holds the count of an action's values: the record's line and the field.
        GameRefusal{
            "AnActionMissingAValue", "actions.csv", 4, 10, "",
            "actions.csv:4: [2].values: a \"ProjectileAttack\" action reads 2 values, found 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableImport, NamesTheTableOfARefusalNoRecordHolds) {
    TablesCopy tables;
    const std::string text = ReadText(tables.folder / "heroes.csv");
    // Keeps the text up to and including the first line feed, which is the header alone. With no
    // record to point at, the message has "(top level)" where a line would be.
    WriteText(tables.folder / "heroes.csv", text.substr(0, text.find('\n') + 1));  // no heroes
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"),
              "tables/heroes.csv: (top level): expected at least one hero");
    EXPECT_TRUE(out.Names().empty());
}

// A required table that is missing is reported by its real path in the temporary folder, not under
// the "tables" name, so the expected text is built from the copy's own path.
TEST(TableImport, NamesAMissingTable) {
    TablesCopy tables;
    std::filesystem::remove(tables.folder / "gear.csv");
    TempFolder out;
    EXPECT_EQ(Refusal(tables.folder.Path(), out / "config"),
              "Could not find file '" + (tables.folder / "gear.csv").string() + "'.");
}

}  // namespace
}  // namespace Qor::Falvenor::Tools
