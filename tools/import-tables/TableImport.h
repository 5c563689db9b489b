#pragma once
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/services/Files.h"
#include "project/Configuration/GameConfigurationAssets.h"

namespace Qor::Falvenor::Tools {

// The configuration tables of the game, one CSV file each in the tables folder, and the
// configuration asset each becomes (the JSON file of GameConfigurationLoader):
//   actions.csv, units.csv, heroes.csv, gear.csv, levels.csv   the list assets' own importers
//   unit-stats.csv, enemy-ai.csv, tap-damage.csv, loot.csv      one row: a column per field
//                                                                (2D vectors as "<field>.x" and
//                                                                "<field>.y"); an absent column
//                                                                keeps the record's default
//   starting-inventory.csv                                      a row per item: UniqueId, Amount
//   live-ops-events.csv                                         the schedules' own importer
//                                                                (optional: none without it)
//   lucky-wheels.csv, lucky-draws.csv                           the live operations' assets' own
//                                                                importers
//   battle-pass.csv                                             the battle pass asset's own
//                                                                importer, one record (optional:
//                                                                none without it)
//   battle-pass-quests.csv                                      a row per quest: Id, GroupId,
//                                                                Reset, ShowOrder,
//                                                                RewardedBattlePassProgress,
//                                                                Event, RequiredAmount,
//                                                                Description (optional: none
//                                                                without it)
class TableImport {
public:
    explicit TableImport(Platform::Services::Files files = {}) : files(files) {}

    // The tables are text files: their last line feed ends the last row (a table is read by
    // Parsing::ReadCSVTable from the text without it), and a carriage return anywhere is refused,
    // naming its line (CSVParser would keep it in the line's last cell).
    //
    // Reads and imports every table of `tablesFolder` and checks the cells that name something
    // (stat ids, action ids and kinds, unit types, gear slots) against what the tables define.
    // Messages name tables by `displayFolder` / file name ("assets/tables/units.csv").
    //
    // Errors: a missing table is Files' FileNotFoundException; a cell that does not convert, and
    // a cell that names something no table defines, are errors located at the cell (Where()).
    Configuration::GameConfigurationAssets Import(const std::filesystem::path& tablesFolder,
                                                  const std::string& displayFolder) const;

    // Import, then writes the configuration files into `outputFolder` (made when missing) only
    // once they load back through GameConfigurationLoader, whose checks they pass: a failure
    // leaves the folder as it was. A value the loader refuses is named by the table cell it came
    // from ("tables/actions.csv:2:5: expected a number of at least 0, found -1.0"), by the
    // record's line and the field when no one cell holds it ("tables/actions.csv:4: [2].values:
    // ..."), or by the table and the field when it is no record's.
    void Run(const std::filesystem::path& tablesFolder, const std::string& displayFolder,
             const std::filesystem::path& outputFolder) const;

private:
    Platform::Services::Files files;
};

// One line for an import's error: "<file>:<row>:<column>: <problem>" for a located one, the
// message alone otherwise.
std::string DescribeImportError(const std::exception& error);

}  // namespace Qor::Falvenor::Tools
