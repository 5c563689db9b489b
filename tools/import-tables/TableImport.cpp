/*
 * Turns a folder of CSV tables into the game's configuration folder. Import reads each table,
 * checks names that refer to other tables or to fixed lists, and fills the asset objects; actions
 * come before units, and units before heroes and levels, because the ids collected from one table
 * check the next. Run writes those assets to a staging folder, loads them back with the game's own
 * loader, and moves the files into place once the load succeeds. When the loader refuses a value,
 * RelocateToTable walks the JSON field path back to the CSV line and column. Problems are raised
 * as exceptions, so the first one ends the run.
 */
#include "tools/import-tables/TableImport.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <system_error>

#include "common/BattlePass/BattlePassConfigReactiveAsset.h"
#include "common/BattlePass/BattlePassQuestConfigReactiveAsset.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/NumberedColumns.h"
#include "common/CSVParsing/TableCells.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "project/Configuration/GameConfigurationLoader.h"
#include "project/Configuration/GameConfigurationWriter.h"
#include "project/Domain/Game/GameUnitStatIds.h"
#include "project/Domain/Quests/GameQuestCondition.h"

namespace Qor::Falvenor::Tools {

namespace {

using Parsing::Table;
using Parsing::TableItem;
using ReactiveAssets::LoadAsset;
using Names = std::set<std::string, std::less<>>;
namespace Ids = Game;

// Compared with cells character for character, so a stat id in a table must match in case too.
// Units, heroes and gear are all checked against this one set; a new stat has to be added here
// before a table can use it.
const Names StatIds{std::string(Ids::GameUnitStatIds::MaxHealth),
                    std::string(Ids::GameUnitStatIds::MaxMana),
                    std::string(Ids::GameUnitStatIds::Damage),
                    std::string(Ids::GameUnitStatIds::HealthRegen),
                    std::string(Ids::GameUnitStatIds::ManaRegen),
                    std::string(Ids::GameUnitStatIds::CriticalDamage),
                    std::string(Ids::GameUnitStatIds::MovementSpeed),
                    std::string(Ids::GameUnitStatIds::CritChance),
                    std::string(Ids::GameUnitStatIds::EvadeChance),
                    std::string(Ids::GameUnitStatIds::Strength),
                    std::string(Ids::GameUnitStatIds::Agility),
                    std::string(Ids::GameUnitStatIds::Wisdom),
                    std::string(Ids::GameUnitStatIds::Vitality),
                    std::string(Ids::GameUnitStatIds::ExperienceReward)};
// The values allowed in the TypeId column of actions.csv, checked before the action list is
// imported.
const Names ActionKinds{"Attack",    "ProjectileAttack", "DancingBlade", "PoisonCloud",
                        "PoisonRay", "RootAura",         "RasBlessing"};
// The gear slot error in Import spells these names out in its text, so the two must be changed
// together.
const Names SlotNames{"Accessory", "Belt", "Chest", "Gloves", "Head", "Shoes"};

// Raises FormatException `problem`, located at the cell of `column` at `row` of `table`.
[[noreturn]] void FailAt(const Table& table, std::string_view column, std::size_t row,
                         const std::string& problem) {
    // The exception is thrown and caught at once so that one is in flight when RethrowAt adds the
    // table, column and row to it.
    try {
        throw Platform::FormatException(problem);
    } catch (...) {
        Parsing::RethrowAt(table.Origin(), column, row);
    }
}

// Whether `name` is `pattern` with "{n}" standing for a decimal number.
bool MatchesNumbered(std::string_view name, std::string_view pattern) {
    // For the pattern "stat#{n}.id" the prefix is "stat#" and the suffix ".id". The name
    // "stat#12.id" leaves "12" between them and matches.
    const std::size_t at = pattern.find("{n}");
    // A pattern without a number, such as "level.supportaction.id", has to equal the whole name.
    if (at == std::string_view::npos) return name == pattern;
    const std::string_view prefix = pattern.substr(0, at), suffix = pattern.substr(at + 3);
    // The length test asks for at least one character between prefix and suffix, so "stat#.id"
    // fails. It also keeps the length subtraction below from wrapping around, since prefix and
    // suffix can't overlap in a name that passes.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    for (const char c : name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()))
        if (c < '0' || c > '9') return false;
    return true;
}

// Every non-empty cell of the columns named like `pattern` (lower case) is one of `known`.
void ExpectKnown(const Table& table, std::string_view pattern, const Names& known,
                 std::string_view what, std::string_view where) {
    // Walks all columns because a numbered pattern can match several. If none matches, the check
    // passes, so a table may leave out optional columns.
    for (const auto& [name, cells] : table.Data()) {
        if (!MatchesNumbered(name, pattern)) continue;
        for (std::size_t i = 0; i < cells->size(); ++i) {
            const std::string& cell = (*cells)[i];
            // Blank cells are skipped here; a column that must be filled needs its own check, as
            // the gear slot has in Import. The row index goes to FailAt so that the message points
            // at the exact cell.
            if (!cell.empty() && !known.contains(cell))
                FailAt(table, name, i,
                       "no " + std::string(what) + " '" + cell + "' in " + std::string(where));
        }
    }
}

// The non-empty cells of a column.
Names CellsOf(const Table& table, std::string_view column) {
    Names names;
    // Without the column the set stays empty, and ExpectKnown then refuses every non-blank
    // reference checked against it.
    if (const auto* cells = table.Data().Find(column))
        for (const std::string& cell : **cells)
            if (!cell.empty()) names.insert(cell);
    return names;
}

// The one record of a settings table (its first row), whose absent columns keep the defaults.
class Settings {
public:
    explicit Settings(const Table& table) : item(table.AsTableItem()) {}

    template <class T>
    void Read(std::string_view column, T& field) const {
        // A field may be spread over several columns, the first ending in ".x", so either form
        // counts as present. If neither is there the field is left untouched and keeps the value
        // it was constructed with.
        if (item.ContainsKey(column) || item.ContainsKey(std::string(column) + ".x"))
            field = item.Get<T>(column);
    }

private:
    TableItem item;
};

// A table file's text as the import reads it: its last line feed ends the last row, and a
// carriage return is refused, naming its line.
Table ReadTable(const Platform::Services::Files& files, const std::filesystem::path& file,
                const std::string& name) {
    std::string text = files.ReadAllText(file);
    // Removes one line feed at most, so a further blank line at the end still reaches the parser.
    if (text.ends_with('\n')) text.pop_back();
    const std::size_t carriageReturn = text.find('\r');
    if (carriageReturn != std::string::npos) {
        const auto line = 1 + std::count(text.begin(), text.begin() + carriageReturn, '\n');
        throw Platform::FormatException(
            name + ":" + std::to_string(line) +
            ": the line ends with a carriage return; save the table with line feeds only");
    }
    return Parsing::ReadCSVTable(text, name);
}

// One step of a configuration file's field path ("[1].stages[2].TargetEnemyKillCount"): a field
// name (empty for the top-level list), and the list index that follows it, if any.
struct PathStep {
    std::string name;
    std::optional<std::size_t> index;
};

// Splits "[1].stages[2].TargetEnemyKillCount" into three steps: an empty name with index 1,
// "stages" with index 2, and "TargetEnemyKillCount" without an index. An empty result means the
// top level, while nullopt means the path could not be understood; RelocateToTable treats the two
// differently.
std::optional<std::vector<PathStep>> ParsePath(std::string_view path) {
    std::vector<PathStep> steps;
    if (path == "(top level)") return steps;
    std::size_t at = 0;
    while (at < path.size()) {
        PathStep step;
        while (at < path.size() && path[at] != '.' && path[at] != '[') step.name += path[at++];
        // One step takes one index at most. A second bracket straight after the first starts a new
        // step with an empty name, so "a[1][2]" becomes "a" with 1 and an empty name with 2.
        if (at < path.size() && path[at] == '[') {
            const std::size_t close = path.find(']', at);
            // An unclosed bracket or an empty "[]" makes the whole path unreadable.
            if (close == std::string_view::npos || close == at + 1) return std::nullopt;
            std::size_t index = 0;
            for (const char c : path.substr(at + 1, close - at - 1)) {
                if (c < '0' || c > '9') return std::nullopt;
                index = index * 10 + static_cast<std::size_t>(c - '0');
            }
            step.index = index;
            at = close + 1;
        }
        // Each turn of the loop uses up at least one character, be it part of a name, an index or
        // this dot, so the loop ends for any input.
        if (at < path.size() && path[at] == '.') ++at;
        steps.push_back(std::move(step));
    }
    return steps;
}

// How a configuration file's fields are a table's columns where their names differ: a list of
// values numbered into columns ("values"[1] is "value#2"), and fields of other names.
struct NumberedGroup {
    // The column number is the list index plus firstNumber, as JSON lists count from 0 and most of
    // these columns from 1. Each pair in fields is a JSON field name and the text added after the
    // numbered part; an empty list means that the numbered column holds the whole entry.
    std::string_view file, list, columns;  // columns: "{0}" stands for the number
    std::size_t firstNumber;
    std::vector<std::pair<std::string_view, std::string_view>> fields;
};
// For example, "values[1].ScalingAttribute" in actions.json becomes "value#2" plus
// ".scalingattribute". Hero stats count from 0, so their entry 0 is "level.stats#0.". The first
// field of a group matters: ColumnOf uses it when a path stops at the list entry itself.
const NumberedGroup NumberedGroups[] = {
    {"actions.json",
     "values",
     "value#{0}",
     1,
     {{"ValueAmount", ""}, {"ScalingAttribute", ".scalingattribute"}}},
    {"units.json", "stats", "stat#{0}.", 1, {{"StatId", "id"}, {"Value", "value"}}},
    {"units.json", "actionIds", "action#{0}.id", 1, {}},
    {"gear.json",
     "statChanges",
     "stats#{0}.",
     1,
     {{"StatId", "id"}, {"ValueMin", "valuemin"}, {"ValueMax", "valuemax"}, {"Mode", "mode"}}},
    {"heroes.json",
     "stats",
     "level.stats#{0}.",
     0,
     {{"StatId", "id"}, {"Value", "value"}, {"Mode", "mode"}}},
    {"heroes.json", "actions", "level.actions#{0}.id", 1, {}},
    {"levels.json", "spawnableUnitTypeIds", "stage.unitid#{0}", 1, {}},
};
// Matched on the exact field name in any file, after the numbered groups have been tried. The
// columns are in lower case because they replace a name that is already lowered.
const std::pair<std::string_view, std::string_view> RenamedFields[] = {
    {"SlotConfig", "slot"},
    {"SupportAction", "level.supportaction.id"},
    {"RequiredTapsSupportAction", "level.supportaction.requiredtaps"},
};

// The column of `record` that holds the field at the end of `steps` of `file`, or "".
std::string ColumnOf(const TableItem& record, std::string_view file,
                     const std::vector<PathStep>& steps) {
    // This happens when the problem concerns a whole record or the top level; the caller then
    // reports the line without a column.
    if (steps.empty()) return {};
    const auto has = [&](const std::string& column) { return record.ContainsKey(column); };
    for (const NumberedGroup& group : NumberedGroups) {
        for (std::size_t i = 0; i < steps.size(); ++i) {
            // The list may sit at any depth of the path, but its step must carry an index, since
            // the column number is made from it.
            if (group.file != file || steps[i].name != group.list || !steps[i].index) continue;
            std::string column = Parsing::NumberedName(
                group.columns, static_cast<int>(*steps[i].index + group.firstNumber));
            if (i + 1 < steps.size()) {
                const auto field =
                    std::find_if(group.fields.begin(), group.fields.end(),
                                 [&](const auto& f) { return f.first == steps[i + 1].name; });
                // A field the group doesn't list gives no column, and the plain-name search below
                // isn't tried, so the message won't point at an unrelated column.
                if (field == group.fields.end()) return {};
                column += field->second;
            } else if (!group.fields.empty()) {
                // A path that ends at "stats[0]" in units.json is reported at "stat#1.id", the
                // first field of its group.
                column += group.fields.begin()->second;  // the list of the value itself
            }
            // The computed column may be absent from this table, and an error must not name a
            // column the reader can't find.
            return has(column) ? column : std::string();
        }
    }
    const PathStep& last = steps.back();
    // From here on just the last step counts. "TargetEnemyKillCount" becomes
    // "targetenemykillcount" and is looked up as it stands, then with "stage." and "level." in
    // front, then with ".x" behind for fields spread over several columns. The first column the
    // record has wins.
    std::string name = Parsing::ToLowerName(last.name);
    for (const auto& [field, column] : RenamedFields)
        if (last.name == field) name = column;
    for (const std::string& column :
         {name, "stage." + name, "level." + name, name + ".x", "stage." + name + ".x"})
        if (has(column)) return column;
    return {};
}

// The key column of each list's table, and whether its file's list begins with an empty entry.
struct ListTable {
    // The key is the column whose values divide the rows into records, so a JSON index counts
    // records rather than rows. The nested key does the same for the rows inside one record.
    std::string_view file, key;
    bool placeholderFirst;
    std::string_view nestedList, nestedKey;  // the records' own groups, if any
};
// A file not named here is treated by RelocateToTable as a settings table with one record. A new
// list file therefore needs an entry, or its errors are placed as if it had a single record.
const ListTable ListTables[] = {
    {"actions.json", "Id", false, {}, {}},
    {"units.json", "TypeId", false, {}, {}},
    {"heroes.json", "Id", false, "levels", "Level.Index"},
    {"gear.json", "TypeId", false, {}, {}},
    {"levels.json", "Id", true, "stages", "Stage.Index"},
    {"starting-inventory.json", "UniqueId", false, {}, {}},
    {"battle-pass-quests.json", "Id", false, {}, {}},  // its list is the field "Quests"
};

// The game loader's refusal of a configuration file the import wrote ("<staging>/<file>: <field
// path>: <problem>"), named by the table cell the value came from: "<table>:<line>:<column>:
// <problem>"; "<table>:<line>: <field path>: <problem>" when no one column holds it, and
// "<table>: <field path>: <problem>" when it is no record's. Nothing for another refusal.
std::optional<std::string> RelocateToTable(const std::string& message, std::string_view staging,
                                           const Platform::Services::Files& files,
                                           const std::filesystem::path& tablesFolder,
                                           const std::string& displayFolder) {
    // The staging text has to end with a slash, as Run passes it, so that what follows starts with
    // the bare file name.
    if (!message.starts_with(staging)) return std::nullopt;
    const std::string_view rest = std::string_view(message).substr(staging.size());
    // The first ": " ends the file name and the second ends the field path. The rest is the
    // problem, which may contain more of them.
    const std::size_t fileEnd = rest.find(": ");
    if (fileEnd == std::string_view::npos) return std::nullopt;
    const std::string_view file = rest.substr(0, fileEnd);
    const std::size_t pathEnd = rest.find(": ", fileEnd + 2);
    if (pathEnd == std::string_view::npos || !file.ends_with(".json")) return std::nullopt;
    const std::string_view path = rest.substr(fileEnd + 2, pathEnd - fileEnd - 2);
    const std::string_view problem = rest.substr(pathEnd + 2);

    // Takes off the five characters of ".json", so "levels.json" leads to "levels.csv".
    const std::string tableFile = std::string(file.substr(0, file.size() - 5)) + ".csv";
    const std::string name = displayFolder.empty() ? tableFile : displayFolder + "/" + tableFile;
    const std::string unplaced = name + ": " + std::string(path) + ": " + std::string(problem);
    const auto steps = ParsePath(path);
    // The fallback still names the table and the JSON path, so the loader's problem text is kept
    // even when no row can be found.
    if (!steps) return unplaced;
    // The table is read again because the assets no longer tell which line a value came from.
    const Table table = ReadTable(files, tablesFolder / tableFile, name);

    const auto list = std::find_if(std::begin(ListTables), std::end(ListTables),
                                   [&](const ListTable& t) { return t.file == file; });
    std::optional<TableItem> record;
    std::size_t step = 0;
    if (list == std::end(ListTables)) {
        record = table.AsTableItem();  // a one-row settings table
    } else {
        // The first step must carry the list index. Its name is not looked at, which lets
        // "Quests[3]" work like "[3]".
        if (steps->empty() || !(*steps)[0].index) return unplaced;
        const std::size_t index = *(*steps)[0].index;
        const auto& records = table.GetTableItems(list->key);
        const std::size_t first = list->placeholderFirst ? 1 : 0;  // entry 0 is no record's
        // Testing index against first before subtracting keeps the unsigned difference from
        // wrapping around. In levels.json index 0 is the placeholder and index 1 is the first
        // record of the table.
        if (index < first || index - first >= records.Count()) return unplaced;
        record = records.ValueAt(index - first);
        step = 1;
        // Narrows the record to one group of its rows. With "[1].stages[2].TargetEnemyKillCount"
        // the first level's second stage is chosen, and the message gets that stage's line instead
        // of the level's.
        if (step < steps->size() && (*steps)[step].name == list->nestedList &&
            (*steps)[step].index) {
            const std::size_t group = *(*steps)[step].index;  // entry 0 is no group's
            const Table rows = record->ToTable();
            const auto& groups = rows.GetTableItems(list->nestedKey);
            if (group == 0 || group > groups.Count()) return unplaced;
            record = groups.ValueAt(group - 1);
            ++step;
        }
    }
    // Drops the steps already used to find the record or group, leaving the path of the field
    // inside it.
    const std::vector<PathStep> field(steps->begin() + static_cast<std::ptrdiff_t>(step),
                                      steps->end());
    const std::string column = ColumnOf(*record, file, field);
    const std::string where = record->Origin().Where(column);
    if (!column.empty()) return where + ": " + std::string(problem);
    return where + ": " + std::string(path) + ": " + std::string(problem);
}

// The battle pass of battle-pass.csv: its one record, through the asset's own importer, then the
// fields the importer leaves to be set by hand, from the record's first row: "Title" (text) and,
// per imported track N, "RewardsTrack{N}.IsUnlockedByDefault" (bool; false when absent or empty)
// and "RewardsTrack{N}.ProductId" (the consumable store product that unlocks the track; none when
// absent or empty). The pass must pass BattlePassConfig::Validate.
std::shared_ptr<BattlePass::BattlePassConfigReactiveAsset> ImportBattlePass(
    const Table& table, const std::string& file) {
    const auto& items = table.GetTableItems("Id");
    // No battle pass is as much an error as two; leaving the table out is the way to have none.
    if (items.Count() != 1)
        throw Platform::FormatException(file + ": expected one battle pass, found " +
                                        std::to_string(items.Count()));
    const auto& [id, item] = items.EntryAt(0);
    auto asset = ReactiveAssets::LoadAsset<BattlePass::BattlePassConfigReactiveAsset>(id);
    // Must run before the edits below: they change the default config it fills, and the loop goes
    // over the tracks it created.
    asset->Import(table);
    BattlePass::BattlePassConfig& config = *asset->DefaultConfig();
    if (item.ContainsNonEmptyKey("Title")) config.Title = item.Get<std::string>("Title");
    for (std::size_t n = 0; n < config.Tracks.size(); ++n) {
        auto& track = config.Tracks[n];
        // Tracks count from 0 here, so the first one reads "RewardsTrack0.ProductId".
        const std::string prefix = "RewardsTrack" + std::to_string(n) + ".";
        if (item.ContainsNonEmptyKey(prefix + "IsUnlockedByDefault"))
            track.IsUnlockedByDefault = item.Get<bool>(prefix + "IsUnlockedByDefault");
        if (item.ContainsNonEmptyKey(prefix + "ProductId"))
            track.Purchase = std::make_shared<InAppPurchases::ConsumableInAppPurchaseReactiveAsset>(
                item.Get<std::string>(prefix + "ProductId"));
    }
    // Validation comes after the hand-set fields so that it judges the finished pass. Its error is
    // raised again with the file name in front and as a FormatException, like the other table
    // errors.
    try {
        config.Validate();
    } catch (const Platform::Exception& error) {
        throw Platform::FormatException(file + ": " + error.what());
    }
    // Comes last so that the asset's value takes in the fields set above, not just what the
    // importer read.
    asset->ResetValue();
    return asset;
}

// In the order of BattlePassQuestConfig::ResetMode and Quests::GameQuestEvent.
constexpr std::array<std::string_view, 3> QuestResets{"BattlePass", "Daily", "Weekly"};
// The position in each array is cast straight to the enum, so moving or inserting a name changes
// the meaning of existing tables: "StageCleared" stands for value 1.
constexpr std::array<std::string_view, 4> QuestEvents{"EnemyDefeated", "StageCleared",
                                                      "ChestOpened", "LevelGained"};

// The index of `name` among `names` (checked by ExpectKnown before).
template <std::size_t N>
std::int32_t IndexOf(const std::array<std::string_view, N>& names, const std::string& name) {
    // A name that isn't in the array gives N instead of an error, which is one past the last valid
    // position.
    return static_cast<std::int32_t>(std::find(names.begin(), names.end(), name) - names.begin());
}

// The quests of battle-pass-quests.csv, a row each: "Id", "GroupId" (optional), "Reset" (one of
// QuestResets), "ShowOrder", "RewardedBattlePassProgress", "Event" (one of QuestEvents),
// "RequiredAmount" and "Description", each an asset of the quest's id holding it as its default.
std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfigReactiveAsset>> ImportBattlePassQuests(
    const Table& table) {
    const Names resets(QuestResets.begin(), QuestResets.end());
    const Names events(QuestEvents.begin(), QuestEvents.end());
    // Both checks run over the whole table before any quest is built, so an unknown name is
    // reported at its cell and never reaches the cast to an enum.
    ExpectKnown(table, "reset", resets, "quest reset", "the game");
    ExpectKnown(table, "event", events, "quest event", "the game");
    std::vector<std::shared_ptr<BattlePass::BattlePassQuestConfigReactiveAsset>> quests;
    for (const auto& [id, item] : table.GetTableItems("Id")) {
        auto quest = std::make_shared<BattlePass::BattlePassQuestConfig>();
        quest->Id = id;
        if (item.ContainsNonEmptyKey("GroupId")) quest->GroupId = item.Get<std::string>("GroupId");
        quest->Reset = static_cast<BattlePass::BattlePassQuestConfig::ResetMode>(
            IndexOf(QuestResets, item.Get<std::string>("Reset")));
        quest->ShowOrder = item.Get<std::int32_t>("ShowOrder");
        quest->RewardedBattlePassProgress = item.Get<std::int32_t>("RewardedBattlePassProgress");
        // The condition is built in one go with all its parts because the quest holds it as const.
        quest->Condition = std::make_shared<const Quests::GameQuestConditionConfig>(
            item.Get<std::string>("Description"),
            static_cast<Quests::GameQuestEvent>(
                IndexOf(QuestEvents, item.Get<std::string>("Event"))),
            item.Get<BigDouble>("RequiredAmount"));
        quests.push_back(
            ReactiveAssets::LoadAsset<BattlePass::BattlePassQuestConfigReactiveAsset>(id, quest));
    }
    return quests;
}

}  // namespace

// Each table is checked before its asset imports it, so a bad reference is reported at its cell.
// Nothing is written to disk here; Run does that with the returned assets.
Configuration::GameConfigurationAssets TableImport::Import(
    const std::filesystem::path& tablesFolder, const std::string& displayFolder) const {
    // The file is opened under tablesFolder, but errors name it under displayFolder, so the
    // messages can show a shorter path than the one on disk.
    const auto read = [&](std::string_view file) {
        const std::string name =
            displayFolder.empty() ? std::string(file) : displayFolder + "/" + std::string(file);
        return ReadTable(files, tablesFolder / file, name);
    };
    const std::string where = displayFolder.empty() ? std::string() : displayFolder + "/";

    Configuration::GameConfigurationAssets assets;

    // Starts from a default-constructed config, and a column missing from the table leaves its
    // default in place. The three settings tables after this one work the same way.
    auto stats = std::make_shared<Game::GameUnitStatsConfig>();
    {
        const Settings row(read("unit-stats.csv"));
        row.Read("PrimaryAttributeScalingDivider", stats->PrimaryAttributeScalingDivider);
        row.Read("HealthPerVitality", stats->HealthPerVitality);
        row.Read("HealthRegenPerVitality", stats->HealthRegenPerVitality);
        row.Read("ManaPerWisdom", stats->ManaPerWisdom);
        row.Read("ManaRegenPerWisdom", stats->ManaRegenPerWisdom);
        row.Read("DamagePerStrength", stats->DamagePerStrength);
        row.Read("MovementSpeedPerAgility", stats->MovementSpeedPerAgility);
        row.Read("CritChancePerAgility", stats->CritChancePerAgility);
        row.Read("EvadeChancePerAgility", stats->EvadeChancePerAgility);
        row.Read("BaseCritDamageMultiplier", stats->BaseCritDamageMultiplier);
    }
    assets.unitStats = LoadAsset<Game::GameUnitStatsConfigReactiveAsset>("", stats);

    auto ai = std::make_shared<Game::GameUnitEnemyAIConfig>();
    {
        const Settings row(read("enemy-ai.csv"));
        row.Read("WanderRadiusRange", ai->WanderRadiusRange);
        row.Read("ChaseRadius", ai->ChaseRadius);
        row.Read("WanderCooldownRange", ai->WanderCooldownRange);
    }
    assets.enemyAI = LoadAsset<Game::GameUnitEnemyAIConfigReactiveAsset>("", ai);

    auto tap = std::make_shared<Game::GameTapDamageConfig>();
    {
        const Settings row(read("tap-damage.csv"));
        row.Read("MinTapInterval", tap->MinTapInterval);
        row.Read("TapDamage", tap->TapDamage);
        row.Read("TapRadius", tap->TapRadius);
    }
    assets.tapDamage = LoadAsset<Game::GameTapDamageConfigReactiveAsset>("", tap);

    auto loot = std::make_shared<Game::GameUnitLootConfig>();
    {
        const Settings row(read("loot.csv"));
        row.Read("KeyDropChance", loot->KeyDropChance);
        row.Read("GoldDropMin", loot->GoldDropMin);
        row.Read("GoldDropMax", loot->GoldDropMax);
    }
    assets.loot = LoadAsset<Game::GameUnitLootConfigReactiveAsset>("", loot);

    const Table actions = read("actions.csv");
    ExpectKnown(actions, "typeid", ActionKinds, "action kind", "the game");
    // Collected from the raw table and used below to check the actions of both units and heroes.
    const Names actionIds = CellsOf(actions, "id");
    assets.actions = LoadAsset<Game::GameUnitActionConfigListReactiveAsset>();
    assets.actions->Import(actions);

    const Table units = read("units.csv");
    ExpectKnown(units, "stat#{n}.id", StatIds, "unit stat", "the game");
    ExpectKnown(units, "action#{n}.id", actionIds, "action", where + "actions.csv");
    const Names unitIds = CellsOf(units, "typeid");
    assets.units = LoadAsset<Game::GameUnitConfigListReactiveAsset>();
    assets.units->Import(units);

    const Table heroes = read("heroes.csv");
    // A hero has no unit type of its own: its id must be one that units.csv defines.
    ExpectKnown(heroes, "id", unitIds, "unit type", where + "units.csv");
    ExpectKnown(heroes, "level.stats#{n}.id", StatIds, "unit stat", "the game");
    ExpectKnown(heroes, "level.actions#{n}.id", actionIds, "action", where + "actions.csv");
    ExpectKnown(heroes, "level.supportaction.id", actionIds, "action", where + "actions.csv");
    assets.heroes = LoadAsset<Heroes::HeroConfigListReactiveAsset>();
    assets.heroes->Import(heroes);

    const Table gear = read("gear.csv");
    ExpectKnown(gear, "stats#{n}.id", StatIds, "unit stat", "the game");
    // Unlike ExpectKnown, this loop refuses a blank slot cell too: each row with a TypeId must
    // name one of the known slots. Rows without a TypeId are passed over.
    if (const auto* types = gear.Data().Find("typeid")) {
        const auto* slots = gear.Data().Find("slot");
        for (std::size_t i = 0; i < (*types)->size(); ++i) {
            if ((**types)[i].empty()) continue;
            // The bounds test covers a table with no slot column, or with one shorter than the
            // TypeId column.
            const std::string slot = slots && i < (*slots)->size() ? (**slots)[i] : "";
            if (!SlotNames.contains(slot))
                FailAt(gear, "slot", i,
                       "no gear slot is named '" + slot +
                           "' (the slots are Accessory, Belt, Chest, Gloves, Head and Shoes)");
        }
    }
    assets.gear = LoadAsset<Gear::GearConfigListReactiveAsset>();
    assets.gear->Import(gear);

    const Table levels = read("levels.csv");
    // Level stages name their enemies by unit type, so this check needs the ids gathered from
    // units.csv above.
    ExpectKnown(levels, "stage.unitid#{n}", unitIds, "unit type", where + "units.csv");
    assets.levels = LoadAsset<Game::GameLevelConfigListReactiveAsset>();
    assets.levels->Import(levels);

    const Table inventory = read("starting-inventory.csv");
    std::vector<Items::SerializableInventoryItem> items;
    for (const auto& [id, item] : inventory.GetTableItems("UniqueId"))
        items.emplace_back(id, item.Get<BigDouble>("Amount"));
    auto starting = std::make_shared<Grubbletin::Inventory::StartingInventoryConfig>();
    starting->StartingInventory = Items::SerializableInventoryItemCollection(std::move(items));
    assets.startingInventory =
        LoadAsset<Grubbletin::Inventory::StartingInventoryConfigReactiveAsset>("", starting);

    // The local live-ops schedules; a tables folder without them has none.
    assets.liveOpsEvents = LoadAsset<LiveOpsEvents::LiveOpsEventConfigCollectionReactiveAsset>(
        "", std::make_shared<LiveOpsEvents::LiveOpsEventLocalConfigList>());
    // The empty list set just above stays in place when the file is absent, so the asset exists
    // either way for the ResetValue call further down.
    if (files.Exists(tablesFolder / "live-ops-events.csv"))
        assets.liveOpsEvents->Import(read("live-ops-events.csv"));
    // The wheels and draws are read without an Exists test, unlike the optional tables around
    // them.
    assets.luckyWheels =
        LoadAsset<LiveOpsEvents::LuckyWheel::LuckyWheelConfigCollectionReactiveAsset>();
    assets.luckyWheels->Import(read("lucky-wheels.csv"));
    assets.luckyDraws = LoadAsset<LuckyDraw::LuckyDrawConfigCollectionReactiveAsset>();
    assets.luckyDraws->Import(read("lucky-draws.csv"));
    // The battle pass; a tables folder without it has none.
    if (files.Exists(tablesFolder / "battle-pass.csv"))
        assets.battlePass = ImportBattlePass(read("battle-pass.csv"), where + "battle-pass.csv");
    // The battle pass's quests; a tables folder without them has none.
    if (files.Exists(tablesFolder / "battle-pass-quests.csv"))
        assets.battlePassQuests = ImportBattlePassQuests(read("battle-pass-quests.csv"));

    // The list assets hold their imported lists as their values too.
    assets.actions->ResetValue();
    assets.units->ResetValue();
    assets.heroes->ResetValue();
    assets.gear->ResetValue();
    assets.levels->ResetValue();
    // Runs even when no schedule was imported. The battle pass is not reset here, as
    // ImportBattlePass has already done it and the asset is assigned only when its table exists.
    assets.liveOpsEvents->ResetValue();
    assets.luckyWheels->ResetValue();
    assets.luckyDraws->ResetValue();
    return assets;
}

void TableImport::Run(const std::filesystem::path& tablesFolder, const std::string& displayFolder,
                      const std::filesystem::path& outputFolder) const {
    // Comes before any change on disk, so an error in a table leaves the output folder as it was.
    const Configuration::GameConfigurationAssets assets = Import(tablesFolder, displayFolder);

    // Written beside the output first, checked by the game's own loader, then moved in.
    std::filesystem::path staging = outputFolder;
    // This operator appends to the last name without a separator: "out/config" becomes
    // "out/config.import", a folder beside the output and not inside it.
    staging += ".import";
    std::error_code ignored;
    // Clears what an interrupted run may have left, so that old files are neither checked nor
    // moved along with the new ones.
    std::filesystem::remove_all(staging, ignored);
    std::filesystem::create_directories(staging);
    try {
        Configuration::GameConfigurationWriter(files).Write(assets, staging);
        try {
            // The loaded configuration is thrown away; the call is made for the exception it
            // raises on a value the game doesn't accept.
            Configuration::GameConfigurationLoader(files).Load(staging);
        } catch (const Platform::FormatException& refusal) {
            // The game refuses a value: named by the table cell it came from.
            const std::optional<std::string> located = RelocateToTable(
                refusal.what(), staging.generic_string() + "/", files, tablesFolder, displayFolder);
            // Passes the loader's own exception on unchanged when its message can't be tied to a
            // staged file.
            if (!located) throw;
            throw Platform::FormatException(*located);
        }
        std::filesystem::create_directories(outputFolder);
        // A file of the same name in the output folder is replaced, while files this run didn't
        // write stay where they are.
        for (const auto& entry : std::filesystem::directory_iterator(staging))
            std::filesystem::rename(entry.path(), outputFolder / entry.path().filename());
    } catch (...) {
        // Uses the error code form so that a failed cleanup doesn't take the place of the error
        // being passed on.
        std::filesystem::remove_all(staging, ignored);
        throw;
    }
    std::filesystem::remove_all(staging, ignored);
}

// Errors raised at a cell carry their location apart from the message, so it is put in front here.
// Others, such as a carriage return or a refusal placed by RelocateToTable, already have the place
// in their text and are returned as they are.
std::string DescribeImportError(const std::exception& error) {
    if (const Parsing::TableCellLocation* location = Parsing::LocationOf(error))
        return location->Where() + ": " + error.what();
    return error.what();
}

}  // namespace Qor::Falvenor::Tools
