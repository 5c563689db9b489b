/*
 * Drives the controller that keeps the meta record in step with the session provider, the
 * advertisement counter, the ad-free flag and store purchases. The first fixture works in memory:
 * a test changes a source, then checks the record and the number of change signals. The second
 * builds on it with a temporary folder and the game save controller, so a change can be followed
 * into the file written at the end of a frame. In both, the controller takes its sources when
 * constructed and reacts to them between Initialize and Dispose.
 */
#include "project/Domain/Saving/MetaSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/SessionManagement/SessionProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Saving {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Testing::At;
using Testing::FakeStorePurchases;

class MetaRecord : public ::testing::Test {
protected:
    MetaRecord() {
        time->SetFakeNow(At("2024-05-01T10:00:00Z"));
        // The record starts level with the advertisement counter, which is also 7, so a later gap
        // between the two shows what was or was not counted.
        record->TotalAdsWatchedCount = 7;
    }

    // Takes the record and sessions members as they stand at the call, so a test that replaces
    // them must do so first. The signal counter is attached before Initialize, which lets tests
    // see the signal that Initialize itself raises.
    void MakeController() {
        controller = std::make_shared<MetaSaveDataController>(record, adsWatched, adFree, purchases,
                                                              time, sessions);
        signal = controller->OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
    }

    // Moves the real-time clock by any amount while the engine's own step stays at 1/60 s.
    // Frame(600.5) is therefore a single frame that arrives ten minutes late, not ten minutes of
    // frames.
    void Frame(double realSeconds = 1.0 / 60.0) {
        realTime->Advance(realSeconds);
        engine.Step(1.0f / 60.0f);
    }

    std::shared_ptr<Platform::Tasks::ManualRealTimeClock> realTime =
        std::make_shared<Platform::Tasks::ManualRealTimeClock>();
    Platform::Engine::Engine engine{realTime};
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<MetaSaveData> record = std::make_shared<MetaSaveData>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<std::int32_t>> adsWatched =
        std::make_shared<Platform::Rx::ReactiveProperty<std::int32_t>>(7);
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> adFree =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    std::shared_ptr<FakeStorePurchases> purchases = std::make_shared<FakeStorePurchases>();
    // Declared after the clock and the engine because its initialiser uses both. It is seeded with
    // four earlier sessions, so initialising it counts the fifth.
    std::shared_ptr<SessionManagement::SessionProvider> sessions =
        std::make_shared<SessionManagement::SessionProvider>(
            4, DateTimeOffset{}, TimeSpan::FromMinutes(10), time, engine.Handle());
    std::shared_ptr<MetaSaveDataController> controller;
    Platform::Rx::Disposable signal;
    int signals = 0;
};

TEST_F(MetaRecord, InitializeCopiesTheSessionWithoutSignalsThenSignalsOnce) {
    // The provider goes first, raising 4 to 5 at 10:00. The controller then copies both the count
    // and the timestamp, yet raises one signal for the pair.
    sessions->Initialize();
    MakeController();
    controller->Initialize();
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_EQ(record->SessionCount, 5);
    EXPECT_EQ(record->LastSessionTimestamp, At("2024-05-01T10:00:00Z"));
    EXPECT_EQ(signals, 1);
}

TEST_F(MetaRecord, AWatchedAdvertisementRaisesTheRecordWithTheCounter) {
    MakeController();
    controller->Initialize();
    signals = 0;
    adsWatched->Set(8);
    EXPECT_EQ(record->TotalAdsWatchedCount, 8);
    EXPECT_EQ(signals, 1);
    // A jump of two is added in full: 8 + (10 - 8) = 10.
    adsWatched->Set(10);
    EXPECT_EQ(record->TotalAdsWatchedCount, 10);
}

TEST_F(MetaRecord, AdvertisementsWatchedWhileAdFreeCountOnceItEnds) {
    MakeController();
    controller->Initialize();
    adFree->Set(true);
    signals = 0;
    adsWatched->Set(8);
    adsWatched->Set(9);
    EXPECT_EQ(record->TotalAdsWatchedCount, 7);
    EXPECT_EQ(signals, 0);
    adFree->Set(false);
    EXPECT_EQ(record->TotalAdsWatchedCount, 7);  // the end of ad-free itself counts nothing
    adsWatched->Set(10);                         // the two watched while ad-free and this one
    EXPECT_EQ(record->TotalAdsWatchedCount, 10);
    EXPECT_EQ(signals, 1);
    // The previous change moved the starting point from 7 to 10, so this one adds 11 - 10 = 1 and
    // the ad-free views are not counted twice.
    adsWatched->Set(11);
    EXPECT_EQ(record->TotalAdsWatchedCount, 11);
}

TEST_F(MetaRecord, CountsBeforeInitializeAndAfterDisposeAreIgnored) {
    MakeController();
    adsWatched->Set(9);
    controller->Initialize();  // the counter's value now is the starting point
    EXPECT_EQ(record->TotalAdsWatchedCount, 7);
    // The record grows by differences and does not copy the counter. From a starting point of 9
    // this adds 1 to the record's 7, giving 8 although the counter reads 10.
    adsWatched->Set(10);
    EXPECT_EQ(record->TotalAdsWatchedCount, 8);
    controller->Dispose();
    adsWatched->Set(11);
    EXPECT_EQ(record->TotalAdsWatchedCount, 8);
}

TEST_F(MetaRecord, PurchasesAddTheirPricesAsPlainNumbersInPurchaseOrder) {
    MakeController();
    controller->Initialize();
    signals = 0;
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    time->SetFakeNow(At("2024-05-01T10:05:00Z"));
    purchases->Buy("com.qor.gems.big", 0.99, "EUR");
    // A restored purchase leaves the sum, the list and the signals untouched, which is why four
    // calls to Buy give three entries and three signals.
    purchases->Buy("com.qor.noads", 4.99, "EUR", /*restored=*/true);
    purchases->Buy("com.qor.gems", 120, "JPY");
    // Amounts are summed without conversion, so euros and yen land in one number: 0.99 + 0.99 +
    // 120 = 121.98. The currency of each purchase survives only in its list entry.
    EXPECT_DOUBLE_EQ(record->UnvalidatedIAPSpend, 0.99 + 0.99 + 120);
    ASSERT_EQ(record->UnvalidatedPurchases.size(), 3u);
    const auto& second = *record->UnvalidatedPurchases[1];
    EXPECT_EQ(second.ProductId, "com.qor.gems.big");
    EXPECT_DOUBLE_EQ(second.SpentLocalizedCurrency, 0.99);
    EXPECT_EQ(second.CurrencyCode, "EUR");
    // The clock has stood at 10:05 since before the second purchase, so the present time is still
    // that purchase's time.
    EXPECT_TRUE(second.PurchaseTimestamp.EqualsExact(time->GetNow()));
    EXPECT_EQ(record->UnvalidatedPurchases[2]->CurrencyCode, "JPY");
    EXPECT_EQ(signals, 3);
}

TEST_F(MetaRecord, WorksWithoutAdvertisementsOrPurchases) {
    controller =
        std::make_shared<MetaSaveDataController>(record, nullptr, nullptr, nullptr, time, sessions);
    controller->Initialize();
    EXPECT_EQ(record->TotalAdsWatchedCount, 7);
    // The session provider is not initialised in this test, so the copied count is its seed of 4
    // and not 5.
    EXPECT_EQ(record->SessionCount, 4);
}

TEST_F(MetaRecord, RefusesMissingRequiredInputs) {
    // The three empty arguments are the optional sources, so the one missing required input is
    // what gets reported, by its parameter name.
    EXPECT_EQ(NullArgumentOf([&] { MetaSaveDataController(nullptr, {}, {}, {}, time, sessions); }),
              "saveData");
    EXPECT_EQ(
        NullArgumentOf([&] { MetaSaveDataController(record, {}, {}, {}, nullptr, sessions); }),
        "timeProvider");
    EXPECT_EQ(NullArgumentOf([&] { MetaSaveDataController(record, {}, {}, {}, time, nullptr); }),
              "sessionProvider");
}

// A whole launch: the saved game, the session provider seeded from it, the meta controller and
// the game save controller, initialised in binding order.
class MetaOnDisk : public MetaRecord, protected Testing::SaveFolder {
protected:
    // Start-up order matters here. The record and the sessions are replaced before MakeController
    // reads them, and the write counter is attached before anything is initialised. The session is
    // counted first, then copied into the record, and the save controller starts last, over a
    // record that is already up to date.
    void Launch() {
        game = GameSaveDataController::Load(*serializer, dataFolder);
        sessions = std::make_shared<SessionManagement::SessionProvider>(
            game->MetaSaveData->SessionCount, game->MetaSaveData->LastSessionTimestamp,
            TimeSpan::FromMinutes(10), time, engine.Handle());
        // The controller and the saved game share this one record, so what the controller changes
        // is what the save controller encodes.
        record = game->MetaSaveData;
        MakeController();
        saving = std::make_shared<GameSaveDataController>(
            serializer, game,
            std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{controller}, time,
            purchases, dataFolder, "1.0.0");
        written = saving->OnSaved().Subscribe([this] { ++writes; });
        sessions->Initialize();
        controller->Initialize();
        saving->Initialize();
    }

    // Decodes the file again on each call, so tests compare what reached the disk and not the
    // record in memory.
    std::shared_ptr<MetaSaveData> FileMeta() {
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile())->MetaSaveData;
    }

    std::shared_ptr<GameSaveData> game;
    std::shared_ptr<GameSaveDataController> saving;
    Platform::Rx::Disposable written;
    int writes = 0;
};

TEST_F(MetaOnDisk, ANewSessionAfterMoreThanTenMinutesIsWrittenAtTheEndOfThatFrame) {
    Launch();
    Frame();
    EXPECT_EQ(FileMeta()->SessionCount, 1);
    // Five minutes stay under the ten-minute limit, so no session is added and the count of writes
    // remains 1.
    Frame(300);
    EXPECT_EQ(writes, 1);

    // The calendar time is set before the frame because the session that begins in that frame is
    // stamped with it.
    time->SetFakeNow(At("2024-05-01T11:00:00Z"));
    Frame(600.5);
    EXPECT_EQ(writes, 2);
    const auto meta = FileMeta();
    EXPECT_EQ(meta->SessionCount, 2);
    EXPECT_EQ(meta->LastSessionTimestamp, At("2024-05-01T11:00:00Z"));
}

TEST_F(MetaOnDisk, SessionsAreCountedAcrossLaunchesAndAPurchaseIsWrittenThatFrame) {
    Launch();
    Frame();
    // The frame above has already written a count of 1. Teardown runs in the reverse of start-up
    // order, and the second launch can reach 2 only by loading that file.
    saving->Dispose();
    controller->Dispose();
    sessions->Dispose();

    Launch();  // the next launch starts from the saved count
    purchases->Buy("com.qor.gems", 1.99, "USD");
    Frame();
    const auto meta = FileMeta();
    EXPECT_EQ(meta->SessionCount, 2);
    EXPECT_DOUBLE_EQ(meta->UnvalidatedIAPSpend, 1.99);
    EXPECT_EQ(meta->UnvalidatedPurchases.size(), 1u);
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
