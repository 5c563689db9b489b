// Importing the game's whole data set (the ten tables of assets/tables read, checked and imported
// into the configuration assets) must stay within 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "tools/import-tables/TableImport.h"

namespace {

std::filesystem::path Tables() {
    if (const char* dir = std::getenv("QOR_SOURCE_DIR"); dir && *dir)
        return std::filesystem::path(dir) / "assets" / "tables";
    return std::filesystem::path(QOR_SOURCE_DIR_DEFAULT) / "assets" / "tables";
}

void BM_ImportTheGamesTables(benchmark::State& state) {
    const Qor::Falvenor::Tools::TableImport import;
    const std::filesystem::path tables = std::filesystem::absolute(Tables());
    for (auto _ : state) {
        const auto assets = import.Import(tables, "assets/tables");
        benchmark::DoNotOptimize(assets.levels->Value()->size());
    }
}
BENCHMARK(BM_ImportTheGamesTables)->Unit(benchmark::kMillisecond);

}  // namespace
