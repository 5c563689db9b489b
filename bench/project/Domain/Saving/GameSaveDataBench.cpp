// Encoding and decoding the saved game: a new saved game whose inventory holds 1,000 items, the
// size a long-running game may reach. Each must stay within 0.5 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/serialization/BinarySerializer.h"
#include "project/Domain/Saving/GameSaveData.h"

namespace {

namespace S = Qor::Platform::Serialization;
using Qor::Falvenor::Saving::GameSaveData;

std::shared_ptr<GameSaveData> SaveGameWithInventory(int items) {
    auto game = std::make_shared<GameSaveData>();
    // Has to run before the next line, which reaches through InventorySaveData.
    game->CreateIfNull();
    auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    char id[32];
    for (int i = 0; i < items; ++i) {
        // Zero padding gives ids of equal length up to 9999, so entries cost about the same: 7
        // becomes "item-0007".
        std::snprintf(id, sizeof id, "item-%04d", i);
        // Both arguments vary with i, so no two amounts are alike: item 500 gets 1.5 and 500.
        amounts.Add(id, Qor::BigDouble(1.0 + i * 0.001, i));
    }
    return game;
}

void BM_EncodeSaveGameWith1000InventoryEntries(benchmark::State& state) {
    const auto game = SaveGameWithInventory(1000);
    // Lives outside the loop because each buffer dies with its iteration; the counter reports the
    // last one's size.
    std::size_t size = 0;
    for (auto _ : state) {
        auto bytes = S::Serialize(game);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeSaveGameWith1000InventoryEntries)->Unit(benchmark::kMicrosecond);

void BM_DecodeSaveGameWith1000InventoryEntries(benchmark::State& state) {
    // Encoded once before the loop, so only decoding is timed.
    const auto bytes = S::Serialize(SaveGameWithInventory(1000));
    for (auto _ : state) {
        // The type must match what Serialize was given, the shared pointer. Freeing the decoded
        // game at the iteration's end is timed too.
        auto game = S::Deserialize<std::shared_ptr<GameSaveData>>(bytes);
        benchmark::DoNotOptimize(game.get());
    }
}
BENCHMARK(BM_DecodeSaveGameWith1000InventoryEntries)->Unit(benchmark::kMicrosecond);

}  // namespace
