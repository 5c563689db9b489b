// Reading a 10,000-row configuration table and grouping it into records must stay within 20 ms.
// The table is shaped like the game's level table (13 columns, a sub-row prefix and a numbered
// group): records of five rows (2,000 records), and the hardest case of one row per record
// (10,000 records, each with its own lists and sub-rows).
#include <benchmark/benchmark.h>

#include <string>

#include "common/CSVParsing/CSVParser.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "common/CSVParsing/Table.h"

namespace {

using namespace Qor::Parsing;

std::string LevelLikeTable(int rows, int rowsPerRecord) {
    std::string text =
        "Id,Name,Stage.Index,Stage.TargetEnemyKillCount,Stage.TargetSpawnCount,"
        "Stage.SpawnDistanceToPlayerRange.x,Stage.SpawnDistanceToPlayerRange.y,"
        "Stage.DespawnDistanceToPlayer,Stage.DifficultyMultiplier,Stage.UnitId#1,Stage.UnitId#2,"
        "Stage.UnitId#3,Stage.UnitId#4";
    for (int i = 0; i < rows; ++i) {
        const bool first = i % rowsPerRecord == 0;
        text += "\n";
        text += first ? "level-" + std::to_string(i) + ",Level " + std::to_string(i) : ",";
        text += "," + std::to_string(i % rowsPerRecord + 1) + ",40,5,6,10,20,1.25,goblin,wolf," +
                (i % 2 ? "archer,skeleton" : ",");
    }
    return text;
}

void BM_ReadAndGroupTable(benchmark::State& state) {
    const std::string text = LevelLikeTable(10000, static_cast<int>(state.range(0)));
    std::size_t records = 0;
    for (auto _ : state) {
        const Table table = ReadCSVTable(text, "levels.csv");
        records = table.GetTableItems("Id").Count();
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadAndGroupTable)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

// The same through CSVParser::GetRows (a map per row), the rows turned into columns.
void BM_ParseRowsAndGroupTable(benchmark::State& state) {
    const std::string text = LevelLikeTable(10000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto rows = CSVParser::GetRows(text);
        TableData columns;
        std::vector<std::shared_ptr<TableCells>> lists;
        for (std::size_t j = 0; j < rows.front().Count(); ++j) {
            lists.push_back(std::make_shared<TableCells>());
            lists.back()->reserve(rows.size());
            columns.Add(rows.front().KeyAt(j), lists.back());
        }
        for (const auto& row : rows)
            for (std::size_t j = 0; j < lists.size(); ++j) lists[j]->push_back(row.ValueAt(j));
        const Table table(columns);
        benchmark::DoNotOptimize(table.GetTableItems("Id").Count());
    }
}
BENCHMARK(BM_ParseRowsAndGroupTable)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
