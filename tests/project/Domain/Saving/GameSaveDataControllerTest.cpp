/*
 * Drives the game save controller through whole frames and checks what ends up in the file, in the
 * live game and in the controller's status. The fixture wires the controller to a temporary
 * folder, a fake clock, fake purchases and a headless engine; StartUp loads and connects the
 * parts, and Frame lets a requested write run. Inventory changes, shop offers and store purchases
 * request a write, and requests within a frame share it. Other tests arm a fault at a step of the
 * write and follow the failure through the log, the retries and the returned task. Tests that call
 * StartUp twice play two launches over one folder.
 */
#include "project/Domain/Saving/GameSaveDataController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Subject.h"
#include "project/Domain/Inventory/InventorySaveDataController.h"
#include "project/Domain/Shop/ShopSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Saving {
namespace {

using Platform::DateTimeOffset;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Services::AtomicWriteStep;
using Testing::At;
using Testing::FakeStorePurchases;
using Testing::ReadRaw;
using Testing::SaveFolder;

// Plays the shop's purchase source. The subject is public so that a test can raise a purchase
// itself with OnNext, and the shop's save-data controller receives it through the interface.
class FakeShop final : public Shop::IShopOfferPurchases {
public:
    Platform::Rx::Observable<std::string> OnShopOfferPurchased() override { return purchases; }
    Platform::Rx::Subject<std::string> purchases;
};

// A start-up as the install steps make it: the saved game loaded from a temporary data folder,
// the inventory's and the shop's save-data controllers over it, and the game save controller
// collecting them; frames run on a headless engine, times on a fake wall clock.
class GameSaveWrites : public ::testing::Test, protected SaveFolder {
protected:
    // The clock is set before StartUp because the first stamp is taken when start-up requests its
    // write, not when the frame performs it. The play time and first session expectations count
    // from this moment.
    GameSaveWrites() { time->SetFakeNow(At("2024-05-01T10:00:00Z")); }

    // May be called again in one test to play the next launch. The folder, clock, engine and
    // purchase fakes stay, while the game, inventory and controllers are built anew. End the old
    // controller first, with Dispose or reset, so that two of them do not react to the same
    // purchases. The count in writes goes on from the earlier launch.
    void StartUp(std::string version = "1.2.3") {
        game = GameSaveDataController::Load(*serializer, dataFolder);
        inventory = std::make_shared<Items::Inventory>();
        // The two record controllers work on the records of the loaded game itself, so a change to
        // the inventory shows in game at once, before anything reaches the file.
        inventorySaving = std::make_shared<Inventory::InventorySaveDataController>(
            game->InventorySaveData, inventory);
        shopSaving = std::make_shared<Shop::ShopSaveDataController>(shop, game->ShopSaveData);
        controller = std::make_shared<GameSaveDataController>(
            serializer, game,
            std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{inventorySaving,
                                                                           shopSaving},
            time, purchases, dataFolder, std::move(version));
        // Subscribed before Initialize, so the write that start-up requests is counted too. That
        // is why tests expect 1 after their first frame and 2 after the next change.
        saved = controller->OnSaved().Subscribe([this] { ++writes; });
        inventorySaving->Initialize();
        shopSaving->Initialize();
        // From here on a write is pending, even though nothing has changed yet. A test that wants
        // to look at a later write by itself must run one Frame first.
        controller->Initialize();
    }

    // Moves the engine by a sixtieth of a second and with it runs a pending write. The fake wall
    // clock does not move along; a test sets it by hand when stamps matter.
    void Frame() { engine.Step(1.0f / 60.0f); }

    // The saved game in the file now.
    std::shared_ptr<GameSaveData> FileGame() {
        // Decodes the file afresh on each call, so expectations on the result speak of the bytes
        // on disk and not of the objects the controller holds. The file must exist by then.
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile());
    }

    // Declared ahead of the controllers, so it is destroyed after them: members go in reverse
    // order, and a controller can still let go of its frame subscriptions while the engine lives.
    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<FakeStorePurchases> purchases = std::make_shared<FakeStorePurchases>();
    std::shared_ptr<FakeShop> shop = std::make_shared<FakeShop>();
    std::shared_ptr<GameSaveData> game;
    std::shared_ptr<Items::Inventory> inventory;
    std::shared_ptr<Inventory::InventorySaveDataController> inventorySaving;
    std::shared_ptr<Shop::ShopSaveDataController> shopSaving;
    std::shared_ptr<GameSaveDataController> controller;
    Platform::Rx::Disposable saved;
    // Counts OnSaved notifications, which follow successful writes; a failed write leaves it as it
    // was.
    int writes = 0;
};

TEST_F(GameSaveWrites, ANewGameIsWrittenAtTheEndOfTheFirstFrame) {
    StartUp();
    // Start-up alone has requested the write, but the file does not appear until the frame has
    // run. Both halves matter: the flag shows the request, the missing file shows the delay.
    EXPECT_TRUE(controller->IsSavingToDiskThisFrame());
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    Frame();
    EXPECT_EQ(writes, 1);
    EXPECT_FALSE(controller->IsSavingToDiskThisFrame());
    const auto file = FileGame();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->MetaSaveData->SDKUserId, game->MetaSaveData->SDKUserId);
    EXPECT_EQ(file->MetaSaveData->FirstSessionTimestamp, At("2024-05-01T10:00:00Z"));
    EXPECT_EQ(file->MetaSaveData->FirstSessionAppVersion, "1.2.3");
    EXPECT_EQ(file->MetaSaveData->LastSaveAppVersion, "1.2.3");
    EXPECT_TRUE(file->InventorySaveData->ItemAmountsPerUniqueId.IsEmpty());
    Frame();
    EXPECT_EQ(writes, 1);  // nothing changed
}

TEST_F(GameSaveWrites, FourChangesInOneFrameGiveOneWriteHoldingAllOfThem) {
    StartUp();
    Frame();
    int changesMade = 0;
    const auto duringUpdate = engine.EveryUpdate().Subscribe([&](const auto&) {
        // The callback runs in each update while the subscription lives, and this test steps the
        // engine again below. The first call finds 0 and makes the changes; the next finds 1 and
        // returns, so the third write comes from the single Add further down.
        if (changesMade++ > 0) return;
        inventory->Add("soft-currency", BigDouble(5));
        inventory->Add("gear-chest-keys", BigDouble(2));
        inventory->Add("soft-currency", BigDouble(1));
        shop->purchases.OnNext("com.qor.pack.small");
        // The file of the first frame already exists here, so existence alone proves nothing. The
        // check looks for the offer just bought, which must not be in it yet. The key has each dot
        // of the offer id replaced by DOT.
        EXPECT_FALSE(
            std::filesystem::exists(SaveFile()) &&
            FileGame()->ShopSaveData->BoughtCountByOfferId.ContainsKey("comDOTqorDOTpackDOTsmall"))
            << "nothing is written before the end of the frame";
    });
    Frame();
    // One write from start-up and one for the four changes. The amounts show that the write took
    // the final state: 5 and then 1 of soft currency give 6.
    EXPECT_EQ(writes, 2);
    const auto file = FileGame();
    EXPECT_EQ(file->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(6));
    EXPECT_EQ(file->InventorySaveData->ItemAmountsPerUniqueId.At("gear-chest-keys"), BigDouble(2));
    EXPECT_EQ(file->ShopSaveData->BoughtCountByOfferId.At("comDOTqorDOTpackDOTsmall"), 1);

    inventory->Add("soft-currency", BigDouble(1));  // the next frame writes again
    Frame();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(7));
}

TEST_F(GameSaveWrites, EveryStorePurchaseWritesRestoredOnesToo) {
    StartUp();
    Frame();
    // No inventory or shop change goes with it, so the second write can come from nothing but the
    // restored purchase.
    purchases->Buy("com.qor.noads", 4.99, "EUR", /*restored=*/true);
    Frame();
    EXPECT_EQ(writes, 2);
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    // The same product twice in one frame: both purchases ask for a write and share it, which
    // takes the count from 2 to 3.
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(writes, 3);
}

TEST_F(GameSaveWrites, PlayTimeCountsWallClockSecondsBetweenStampsAndNeverRunsBackwards) {
    StartUp();
    const auto at = [this](const char* text) { time->SetFakeNow(At(text)); };
    // The start-up request stamped 10:00:00. Writing at 10:00:30 stamps again and adds the 30
    // seconds in between.
    at("2024-05-01T10:00:30Z");
    Frame();  // requested at 10:00:00, written at 10:00:30
    EXPECT_DOUBLE_EQ(game->MetaSaveData->TotalPlaytimeSeconds, 30);
    at("2024-05-01T10:01:10Z");
    // This request adds the 40 seconds since 10:00:30, making 70. The write at 10:02:00 adds 50
    // more, making 120.
    inventory->Add("soft-currency", BigDouble(1));  // stamped at the request
    at("2024-05-01T10:02:00Z");
    Frame();  // and again at the write
    EXPECT_DOUBLE_EQ(game->MetaSaveData->TotalPlaytimeSeconds, 120);
    EXPECT_EQ(game->MetaSaveData->LastSaveTimestamp, At("2024-05-01T10:02:00Z"));

    at("2024-05-01T09:00:00Z");  // the clock is set back an hour
    // The new stamp lies before the last one, so the gap is negative and adds nothing. The stamp
    // is still taken as the new starting point: the next one, at 09:00:15.5, adds 15.5 and gives
    // 135.5 rather than waiting for the clock to pass 10:02:00 again.
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    EXPECT_DOUBLE_EQ(game->MetaSaveData->TotalPlaytimeSeconds, 120);
    at("2024-05-01T09:00:15.5Z");
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    EXPECT_DOUBLE_EQ(game->MetaSaveData->TotalPlaytimeSeconds, 135.5);
    EXPECT_DOUBLE_EQ(FileGame()->MetaSaveData->TotalPlaytimeSeconds, 135.5);
    // Set by the first stamp, when the first write was requested.
    EXPECT_EQ(FileGame()->MetaSaveData->FirstSessionTimestamp, At("2024-05-01T10:00:00Z"));
}

TEST_F(GameSaveWrites, TheFirstWriteIsRememberedAcrossLaunchesAndVersions) {
    StartUp("1.2.3");
    Frame();
    const DateTimeOffset first = FileGame()->MetaSaveData->FirstSessionTimestamp;
    // Ends the first launch's reactions before the second StartUp builds another controller over
    // the same folder and purchase fake.
    controller->Dispose();

    time->SetFakeNow(At("2024-06-01T08:00:00Z"));
    StartUp("2.0.0");  // the next launch, after an update
    Frame();
    const auto file = FileGame();
    EXPECT_EQ(file->MetaSaveData->FirstSessionTimestamp, first);
    EXPECT_EQ(file->MetaSaveData->FirstSessionAppVersion, "1.2.3");
    EXPECT_EQ(file->MetaSaveData->LastSaveAppVersion, "2.0.0");
    EXPECT_EQ(file->MetaSaveData->LastSaveTimestamp, At("2024-06-01T08:00:00Z"));
    // The month between the launches is not play time. The second launch counts from its own first
    // stamp, and its request and its write both happen at 08:00:00, so nothing is added to the 0
    // of the first launch.
    EXPECT_DOUBLE_EQ(file->MetaSaveData->TotalPlaytimeSeconds, 0);
}

TEST_F(GameSaveWrites, SavedAmountsComeBackAtTheNextLaunch) {
    StartUp();
    // Made before the first frame, these changes join the write that start-up has already
    // requested, so a single Frame stores them.
    inventory->Add("soft-currency", BigDouble(1234.5));
    inventory->Add("hard-currency", BigDouble(7));
    shop->purchases.OnNext("a.b");
    Frame();
    const auto userId = game->MetaSaveData->SDKUserId;

    // Loads a second, separate game from the same folder with no controller around it. What it
    // holds can have come from the file alone.
    const auto next = GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(next->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(1234.5));
    EXPECT_EQ(next->InventorySaveData->ItemAmountsPerUniqueId.At("hard-currency"), BigDouble(7));
    EXPECT_EQ(next->ShopSaveData->BoughtCountByOfferId.At("aDOTb"), 1);
    EXPECT_EQ(next->MetaSaveData->SDKUserId, userId);
    // A file that loads without trouble leaves no copy behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "data.save.corrupt"));
}

TEST_F(GameSaveWrites, TheFirstWriteReplacesADamagedFileThatWasKeptAside) {
    // Written before StartUp so that its Load meets the damage. Load keeps the bytes under another
    // name and gives a new game, and the first frame then replaces data.save while the copy stays.
    Testing::WriteRaw(SaveFile(), "not a saved game");
    LogCapture log;
    StartUp();
    Frame();
    EXPECT_TRUE(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.IsEmpty());
    EXPECT_EQ(ReadRaw(folder / "data.save.corrupt"), "not a saved game");
}

// Adds the failing step as a parameter to the whole start-up fixture, so the test below runs once
// for each step of the write listed in the suite.
class FailedWrite : public GameSaveWrites, public ::testing::WithParamInterface<AtomicWriteStep> {};

TEST_P(FailedWrite, KeepsThePreviousBytesAndDoesNotBlockTheNextWrite) {
    StartUp();
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    const std::string before = ReadRaw(SaveFile());

    LogCapture log;
    // The fault stays armed until Disarm. The write before it went through with an amount of 1,
    // and those bytes are what must survive.
    faults->FailAt(GetParam());
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    EXPECT_EQ(writes, 1);  // OnSaved is not raised
    EXPECT_FALSE(controller->IsSavingToDiskThisFrame());
    EXPECT_EQ(ReadRaw(SaveFile()), before);
    ASSERT_EQ(log.Messages(LogLevel::Exception).size(), 1u);
    // Searching backwards from position 0 can match at the start alone, so this is a test for the
    // beginning of the message. The rest names the error and is left open here.
    EXPECT_EQ(log.Messages(LogLevel::Exception)[0].rfind("Could not write file '" + SaveFile(), 0),
              0u)
        << log.Messages(LogLevel::Exception)[0];
    // A failed write does not take back the change: the live game holds 2 while the file still
    // holds 1. The next Add makes 3, and the write after Disarm stores the lost change together
    // with the new one.
    EXPECT_EQ(game->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(2));

    faults->Disarm();
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(3));
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"data.save"}) << "no temporary file left";
}

// These steps run up to the rename that puts the new bytes in place, so a failure at one of them
// must leave the earlier file as it was.
INSTANTIATE_TEST_SUITE_P(AtEveryStepBeforeTheRename, FailedWrite,
                         ::testing::Values(AtomicWriteStep::CreateTemporary, AtomicWriteStep::Write,
                                           AtomicWriteStep::SyncFile, AtomicWriteStep::Close,
                                           AtomicWriteStep::Rename),
                         [](const ::testing::TestParamInfo<AtomicWriteStep>& info) {
                             return std::string(
                                 Platform::Services::AtomicWriteStepName(info.param));
                         });

// ---- what the writes did: the status, the retries and the log of a run of failures ----

TEST_F(GameSaveWrites, TheStatusStartsFromTheLoadedGamesLastSave) {
    StartUp();
    EXPECT_EQ(controller->Status().lastGoodSave, DateTimeOffset{}) << "a new game has none";
    Frame();
    EXPECT_EQ(controller->Status().completedWrites, 1);
    EXPECT_EQ(controller->Status().lastGoodSave, At("2024-05-01T10:00:00Z"));

    // Destroys the first controller before the next launch. The count of completed writes belongs
    // to a controller and starts again at 0, whereas the time of the last good save is taken from
    // the loaded file.
    controller.reset();
    time->SetFakeNow(At("2024-05-02T08:00:00Z"));
    StartUp();
    const SaveStatus& status = controller->Status();
    EXPECT_EQ(status.lastGoodSave, At("2024-05-01T10:00:00Z")) << "the file's own stamp";
    EXPECT_EQ(status.completedWrites, 0);
    EXPECT_FALSE(status.IsFailing());
}

// Each row: the step that fails and the error, as a full or refusing device gives them.
struct FailingDevice {
    // The name becomes part of the test's name, and the text is the ending expected in the
    // recorded failure, after the file's path.
    const char* name;
    AtomicWriteStep step;
    std::errc error;
    const char* text;
};

class FailingWrites : public GameSaveWrites, public ::testing::WithParamInterface<FailingDevice> {};

TEST_P(FailingWrites, AreRecordedRetriedUntilOneGoesThroughAndLoggedOncePerRun) {
    const auto& c = GetParam();
    StartUp();
    Frame();
    const DateTimeOffset good = At("2024-05-01T10:00:00Z");
    // Moved on after the good write, so that its stamp of 10:00 can be told apart from that of the
    // later success at 10:05.
    time->SetFakeNow(At("2024-05-01T10:05:00Z"));

    LogCapture log;
    faults->FailAt(c.step, c.error);
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    // Taken by reference on purpose: the status changes inside the controller, and the
    // expectations after the loops read the new values through it.
    const SaveStatus& status = controller->Status();
    EXPECT_TRUE(status.IsFailing());
    EXPECT_EQ(status.consecutiveFailures, 1);
    EXPECT_EQ(status.lastFailure, "Could not write file '" + SaveFile() + "': " + c.text);
    EXPECT_EQ(status.lastGoodSave, good) << "the file still holds the first write";

    // Nothing changes any more; the controller tries again every RetrySeconds by itself.
    const int framesPerRetry = static_cast<int>(GameSaveDataController::RetrySeconds * 60) + 1;
    // The first failure and three retries make 4. The wall clock stands still meanwhile, so the
    // interval is measured by the engine's frames.
    for (int i = 0; i < 3 * framesPerRetry; ++i) Frame();
    EXPECT_EQ(status.consecutiveFailures, 4);
    EXPECT_EQ(status.failedWrites, 4);
    EXPECT_EQ(log.Messages(LogLevel::Exception).size(), 1u) << "one log for a run of one error";

    faults->Disarm();
    // One more interval is enough for a single retry, which now succeeds, clears the failure and
    // raises the completed writes to 2.
    for (int i = 0; i < framesPerRetry; ++i) Frame();
    EXPECT_FALSE(status.IsFailing());
    EXPECT_EQ(status.lastFailure, "");
    EXPECT_EQ(status.completedWrites, 2);
    EXPECT_EQ(status.lastGoodSave, At("2024-05-01T10:05:00Z"));
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(1))
        << "the retry wrote the change that had failed";
    EXPECT_EQ(log.Messages(LogLevel::Information),
              std::vector<std::string>{"Saving the game works again after 4 failed writes"});

    for (int i = 0; i < 2 * framesPerRetry; ++i) Frame();
    EXPECT_EQ(writes, 2) << "no retry once a write went through";
}

// The texts follow glibc's wording for these error codes; with another C library the same codes
// may read differently.
INSTANTIATE_TEST_SUITE_P(
    FullOrRefusingDevices, FailingWrites,
    ::testing::Values(FailingDevice{"AFullDisk", AtomicWriteStep::Write,
                                    std::errc::no_space_on_device, "No space left on device"},
                      FailingDevice{"AReadOnlyFolder", AtomicWriteStep::CreateTemporary,
                                    std::errc::read_only_file_system, "Read-only file system"},
                      FailingDevice{"ADeniedFolder", AtomicWriteStep::CreateTemporary,
                                    std::errc::permission_denied, "Permission denied"},
                      FailingDevice{"AFailingRename", AtomicWriteStep::Rename, std::errc::io_error,
                                    "Input/output error"}),
    [](const ::testing::TestParamInfo<FailingDevice>& info) {
        return std::string(info.param.name);
    });

TEST_F(GameSaveWrites, AnotherErrorInARunOfFailuresIsLoggedToo) {
    StartUp();
    Frame();
    LogCapture log;
    faults->FailAt(AtomicWriteStep::Write, std::errc::no_space_on_device);
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    // Fails with the same message as before, so it counts as a failure but adds no log entry.
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    // Replaces the armed fault without a good write in between, so the run goes on. Its message
    // differs, which makes the third failure the second log entry.
    faults->FailAt(AtomicWriteStep::CreateTemporary, std::errc::read_only_file_system);
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    EXPECT_EQ(controller->Status().consecutiveFailures, 3);
    const auto logged = log.Messages(LogLevel::Exception);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Could not write file '" + SaveFile() + "': No space left on device");
    EXPECT_EQ(logged[1], "Could not write file '" + SaveFile() + "': Read-only file system");
}

TEST_F(GameSaveWrites, DisposeEndsTheRetries) {
    StartUp();
    Frame();
    faults->FailAt(AtomicWriteStep::Rename);
    inventory->Add("soft-currency", BigDouble(1));
    Frame();
    controller->Dispose();
    // These 1200 frames are twenty seconds of engine time. The test proves something as long as
    // RetrySeconds stays below that.
    for (int i = 0; i < 60 * 20; ++i) Frame();
    EXPECT_EQ(controller->Status().failedWrites, 1);
}

TEST_F(GameSaveWrites, SaveToDiskCompletesAfterTheWriteOrAtOnceWhenOneIsPending) {
    StartUp();
    Frame();
    const auto first = controller->SaveToDisk();
    // A write is already pending, so this call returns a finished task at once. Its completion
    // does not mean that the file has been written; the first task tells that.
    const auto second = controller->SaveToDisk();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    Frame();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_EQ(writes, 2);

    faults->FailAt(AtomicWriteStep::Rename);
    // The error reaches the caller through the task: the frame itself runs on, and Get throws the
    // stored exception.
    const auto failing = controller->SaveToDisk();
    Frame();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Get(), Platform::IOException);
}

TEST_F(GameSaveWrites, SavingAnotherGameStampsItAndTheLiveGameTakesItsRecords) {
    StartUp();
    Frame();
    auto other = std::make_shared<GameSaveData>();
    // A game built by hand has no records yet; they must exist before the inventory can be filled
    // and the game saved.
    other->CreateIfNull();
    other->InventorySaveData->ItemAmountsPerUniqueId.Add("hard-currency", BigDouble(50));
    const auto write = controller->SaveToDisk(other);
    // Compares the pointers, so the live game now shares the record of the other one. This and the
    // stamp happen during the call, before a frame has run.
    EXPECT_EQ(game->InventorySaveData, other->InventorySaveData);
    EXPECT_EQ(other->MetaSaveData->LastSaveAppVersion, "1.2.3");
    Frame();
    EXPECT_EQ(FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("hard-currency"),
              BigDouble(50));
    // The null game is refused by the call itself and not through the returned task. The cast
    // marks the result as deliberately dropped.
    EXPECT_THROW_MESSAGE(static_cast<void>(controller->SaveToDisk(nullptr)),
                         Platform::ArgumentNullException, "Value cannot be null.");
}

TEST_F(GameSaveWrites, SaveToCloudWritesToTheDeviceOnly) {
    StartUp();
    Frame();
    const auto cloud = controller->SaveToCloud();
    // The task is finished at once although the write to the device is still pending, as the flag
    // on the next line shows.
    EXPECT_TRUE(cloud.IsCompletedSuccessfully());
    EXPECT_TRUE(controller->IsSavingToDiskThisFrame());
    Frame();
    EXPECT_EQ(writes, 2);
}

TEST_F(GameSaveWrites, AfterDisposeChangesNoLongerWriteButAPendingWriteStillRuns) {
    StartUp();
    Frame();
    inventory->Add("soft-currency", BigDouble(1));
    // Dispose comes between the request and the frame. It stops later changes from asking for a
    // write but leaves the requested one in place, hence 2 writes now and still 2 after the change
    // and the purchase below.
    controller->Dispose();
    EXPECT_FALSE(controller->IsInitialized());
    Frame();
    EXPECT_EQ(writes, 2);
    inventory->Add("soft-currency", BigDouble(1));
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(writes, 2);
}

TEST_F(GameSaveWrites, DestroyingTheControllerDropsAPendingWrite) {
    StartUp();
    // Destruction goes further than Dispose: the write that start-up requested is dropped with the
    // controller, so no file appears.
    controller.reset();
    Frame();
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
}

TEST(GameSaveDataControllerWithoutFrames, AWriteFailsWithoutAFrameLoopAndCanBeRequestedAgain) {
    SaveFolder files;
    auto game = std::make_shared<GameSaveData>();
    game->CreateIfNull();
    // No engine exists in this test. The empty list of controllers and the null purchases are
    // accepted.
    GameSaveDataController controller(files.serializer, game, {},
                                      std::make_shared<TimeProviders::FakeTimeProvider>(), nullptr,
                                      files.dataFolder, "1.0");
    const auto write = controller.SaveToDisk();
    EXPECT_TRUE(write.IsFaulted());
    // The failure must clear the pending flag. If it stayed set, the next request would be
    // answered as already pending and would not be tried.
    EXPECT_FALSE(controller.IsSavingToDiskThisFrame());
    EXPECT_THROW_MESSAGE(write.Get(), Platform::InvalidOperationException,
                         "No frame loop is running");
}

TEST(GameSaveDataControllerArguments, RefuseMissingInputs) {
    SaveFolder files;
    auto game = std::make_shared<GameSaveData>();
    auto time = std::make_shared<TimeProviders::FakeTimeProvider>();
    // The lambdas build a temporary controller with one required argument missing, and the helper
    // gives the name carried by the exception. Store purchases are null in all three, so they are
    // not what is refused.
    EXPECT_EQ(NullArgumentOf([&] {
                  GameSaveDataController(nullptr, game, {}, time, nullptr, files.dataFolder, "");
              }),
              "serializer");
    EXPECT_EQ(NullArgumentOf([&] {
                  GameSaveDataController(files.serializer, nullptr, {}, time, nullptr,
                                         files.dataFolder, "");
              }),
              "gameSaveData");
    EXPECT_EQ(NullArgumentOf([&] {
                  GameSaveDataController(files.serializer, game, {}, nullptr, nullptr,
                                         files.dataFolder, "");
              }),
              "timeProvider");
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
