#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Saving/BinaryPathSerializer.h"
#include "common/Saving/ISaveDataController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/DataFolder.h"
#include "platform/services/Files.h"
#include "platform/tasks/FrameLoop.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::Benchmarks {
namespace {

using Falvenor::Saving::GameSaveData;
using Falvenor::Saving::GameSaveDataController;

// A saved game of a player some weeks in: the three currencies and a few other items, a dozen
// shop offers bought, forty store purchases and twenty pinged badges.
std::shared_ptr<GameSaveData> PlayedGame() {
    auto game = std::make_shared<GameSaveData>();
    game->CreateIfNull();
    auto& amounts = game->InventorySaveData->ItemAmountsPerUniqueId;
    amounts.Add("soft-currency", BigDouble(1.234e57));
    amounts.Add("hard-currency", BigDouble(4200));
    amounts.Add("gear-chest-keys", BigDouble(17));
    for (int i = 0; i < 5; ++i) amounts.Add("event-token-" + std::to_string(i), BigDouble(i));
    for (int i = 0; i < 12; ++i)
        game->ShopSaveData->BoughtCountByOfferId.Add("comDOTqorDOToffer" + std::to_string(i), i);
    for (int i = 0; i < 10; ++i)
        game->LevelUpgradesSaveData->LevelsPerId.Add("Upgrade" + std::to_string(i), 40 + i);
    for (int i = 0; i < 40; ++i) {
        auto purchase = std::make_shared<Falvenor::Saving::UnvalidatedPurchaseSaveData>();
        purchase->ProductId = "com.qor.gems." + std::to_string(i % 4);
        purchase->SpentLocalizedCurrency = 0.99;
        purchase->CurrencyCode = "EUR";
        game->MetaSaveData->UnvalidatedPurchases.push_back(std::move(purchase));
    }
    for (int i = 0; i < 20; ++i)
        game->NotificationBadgeSaveData->PingedNotificationBadges.Add("Badge" + std::to_string(i));
    return game;
}

// Encoding the whole saved game into bytes, as every write does first.
void BM_EncodeSavedGame(benchmark::State& state) {
    const auto game = PlayedGame();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = Platform::Serialization::Serialize(game);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_EncodeSavedGame);

// One save write as the game does it at the end of a frame: stamping the meta record, encoding,
// and the crash-safe replacement of "data.save" (temporary file, flush to the device, rename,
// folder flush) in a temporary data folder.
void BM_SaveWriteAtEndOfFrame(benchmark::State& state) {
    Platform::Services::Testing::TempFolder folder;
    const Platform::Services::Files files;
    const Platform::Services::DataFolder dataFolder(files, folder.Path());
    Platform::Tasks::FrameLoop loop;
    GameSaveDataController controller(
        std::make_shared<Qor::Saving::BinaryPathSerializer>(files), PlayedGame(), {},
        std::make_shared<TimeProviders::FakeTimeProvider>(), nullptr, dataFolder, "1.0.0");
    for (auto _ : state) {
        const auto write = controller.SaveToDisk();
        loop.RunFrame(1.0f / 60.0f);
        if (!write.IsCompletedSuccessfully()) state.SkipWithError("the write failed");
    }
}
BENCHMARK(BM_SaveWriteAtEndOfFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Qor::Benchmarks
