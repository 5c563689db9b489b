/*
 * Runs the game save controller and the backup controller over a temporary folder, stepping engine
 * frames by hand so that writes and copies happen at known points. A write of the main file starts
 * a backup when it is the first, when about ten minutes have passed since the last, or when a
 * store purchase is flagged. The backup waits until the file is unlocked, checks that it decodes
 * and then copies it; a failure is logged and counted, and the earlier backup stays. Time and the
 * lock are plain fixture fields, so no test really waits.
 */
#include "project/Domain/Saving/BackupSaveDataController.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Domain/Saving/SaveTestSupport.h"

namespace Qor::Falvenor::Saving {
namespace {

using Platform::DateTimeOffset;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::TimeSpan;
using Platform::Services::AtomicWriteStep;
using Testing::At;
using Testing::FakeStorePurchases;
using Testing::ReadRaw;
using Testing::SaveFolder;
using Testing::WriteRaw;

// The game save controller over a temporary data folder and, beside it, the backup controller
// with a device clock and a lock probe the test sets.
class Backups : public ::testing::Test, protected SaveFolder {
protected:
    Backups() { time->SetFakeNow(At("2024-05-01T10:00:00Z")); }

    // Until a test calls this, `game`, `controller` and `backup` are null.
    void StartUp() {
        game = GameSaveDataController::Load(*serializer, dataFolder);
        controller = std::make_shared<GameSaveDataController>(
            serializer, game, std::vector<std::shared_ptr<Qor::Saving::ISaveDataController>>{},
            time, purchases, dataFolder, "1.0");
        // Both callbacks read the fixture's fields at each call, so a change to `deviceNow` or
        // `locked` takes effect at the next question.
        backup = std::make_shared<BackupSaveDataController>(
            controller, purchases, serializer, dataFolder, [this] { return deviceNow; },
            [this](const std::filesystem::path&) { return locked; });
        // The backup starts listening before the controller starts, so it also sees the
        // controller's first write, which comes with the next frame and needs no SaveToDisk call.
        backup->Initialize();
        controller->Initialize();
    }

    void Frame() { engine.Step(1.0f / 60.0f); }

    // A write of the game holding `soft` soft currency, at the end of this frame.
    void WriteGame(double soft) {
        game->InventorySaveData->ItemAmountsPerUniqueId.Set("soft-currency", BigDouble(soft));
        Platform::Tasks::Forget(controller->SaveToDisk());
        Frame();
    }

    // Decodes the file from disk on each call; the amount tells which WriteGame the copy came
    // from.
    double BackupSoft() {
        const auto copy = serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(BackupFile());
        return copy->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency").ToDouble();
    }

    LogCapture log;
    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<FakeStorePurchases> purchases = std::make_shared<FakeStorePurchases>();
    std::shared_ptr<GameSaveData> game;
    std::shared_ptr<GameSaveDataController> controller;
    std::shared_ptr<BackupSaveDataController> backup;
    // The same instant as the fake time set in the constructor, written with a two-hour offset.
    DateTimeOffset deviceNow = At("2024-05-01T12:00:00+02:00");
    bool locked = false;
};

TEST_F(Backups, TheFirstWriteAfterInitializeIsBackedUpByteForByte) {
    StartUp();
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    Frame();
    ASSERT_TRUE(std::filesystem::exists(BackupFile()));
    EXPECT_EQ(ReadRaw(BackupFile()), ReadRaw(SaveFile()));
    EXPECT_EQ(backup->LastBackupTime(), deviceNow);
    EXPECT_EQ(backup->Status().completedBackups, 1);
}

TEST_F(Backups, WritesWithinTheIntervalAreNotCopiedAgainUntilItHasPassed) {
    StartUp();
    WriteGame(1);  // the first write: backed up
    deviceNow += TimeSpan::FromMinutes(9);
    WriteGame(2);
    deviceNow += TimeSpan::FromSeconds(59);
    WriteGame(3);  // 9:59 after the last backup
    EXPECT_EQ(backup->Status().startedBackups, 1);
    EXPECT_EQ(BackupSoft(), 1);
    deviceNow += TimeSpan::FromSeconds(2);  // 10:01
    WriteGame(4);
    EXPECT_EQ(backup->Status().completedBackups, 2);
    // The copy holds the file as it is now; the amounts 2 and 3 were written to the main file but
    // never backed up.
    EXPECT_EQ(BackupSoft(), 4);
}

TEST_F(Backups, AStorePurchaseMakesTheNextWriteCopyEvenASecondLater) {
    StartUp();
    WriteGame(1);
    deviceNow += TimeSpan::FromSeconds(1);
    // A restored purchase sets the flag just like a new one, and it overrides the interval: only
    // one second has passed since the last backup.
    purchases->Buy("com.qor.gems", 0.99, "EUR", /*restored=*/true);
    EXPECT_TRUE(backup->HasUnsavedIAPChanges());
    Frame();  // the purchase's own write
    EXPECT_FALSE(backup->HasUnsavedIAPChanges());
    EXPECT_EQ(backup->Status().completedBackups, 2);
    WriteGame(2);  // the flag was reset when that backup started
    EXPECT_EQ(backup->Status().startedBackups, 2);
}

TEST_F(Backups, ALockedMainFileIsWaitedForFrameByFrame) {
    StartUp();
    locked = true;
    Frame();  // written, but the backup waits
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    Frame();
    Frame();
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    // One backup started and kept waiting; the extra frames did not start others.
    EXPECT_EQ(backup->Status().startedBackups, 1);
    locked = false;
    Frame();
    EXPECT_EQ(ReadRaw(BackupFile()), ReadRaw(SaveFile()));
    // Waiting for a lock is not reported as an error.
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
}

TEST_F(Backups, TheDefaultProbeSeesAnotherProgramsExclusiveLock) {
    WriteRaw(SaveFile(), EncodedGame(1));
    EXPECT_FALSE(BackupSaveDataController::IsLockedByAnother(SaveFile()));
    // flock locks belong to the open file description, so a second open conflicts even within one
    // process. That lets the test play the other program itself.
    const int holder = ::open(SaveFile().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    EXPECT_TRUE(BackupSaveDataController::IsLockedByAnother(SaveFile()));
    ::flock(holder, LOCK_UN);
    EXPECT_FALSE(BackupSaveDataController::IsLockedByAnother(SaveFile()));
    ::close(holder);
    // A missing file counts as locked, so a backup waits for it to appear instead of failing at
    // once.
    EXPECT_TRUE(BackupSaveDataController::IsLockedByAnother(folder.Path() / "missing.save"));
}

TEST_F(Backups, AMainFileThatDoesNotDecodeIsNeverCopiedOverAGoodBackup) {
    StartUp();
    Frame();
    const std::string good = ReadRaw(BackupFile());
    // Two kinds of damage: the first text fails to deserialize, the second is read but yields no
    // game. The explicit lengths fix the exact bytes.
    for (const std::string& bad : {std::string("\x05\x01", 2), std::string("\xFF", 1)}) {
        // Eleven minutes exceed the interval, so each round's write is due for a backup.
        deviceNow += TimeSpan::FromMinutes(11);
        locked = true;
        WriteGame(7);               // the backup waits for the file...
        WriteRaw(SaveFile(), bad);  // ...which is damaged meanwhile
        locked = false;
        Frame();
        EXPECT_EQ(ReadRaw(BackupFile()), good);
    }
    const auto errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // rfind with position 0 tests only the start of the message, as the rest depends on the
    // deserializer.
    EXPECT_EQ(errors[0].rfind("Failed to backup save data: Failed to deserialize", 0), 0u)
        << errors[0];
    EXPECT_EQ(errors[1],
              "Failed to backup save data: The file '" + SaveFile() + "' holds no saved game");
    EXPECT_EQ(backup->Status().failedBackups, 2);
}

TEST_F(Backups, AFailedCopyLeavesThePreviousBackupAndTheNextQualifyingWriteTriesAgain) {
    StartUp();
    Frame();
    const std::string good = ReadRaw(BackupFile());
    deviceNow += TimeSpan::FromMinutes(11);
    // The lock holds the backup back while the main file is written, so the fault armed afterwards
    // hits the copy and not the game's own write.
    locked = true;
    WriteGame(5);
    faults->FailAt(AtomicWriteStep::Rename);
    locked = false;
    Frame();
    faults->Disarm();
    EXPECT_EQ(ReadRaw(BackupFile()), good);
    ASSERT_EQ(log.Messages(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Messages(LogLevel::Error)[0].rfind("Failed to backup save data: ", 0), 0u);
    // The purchase makes the next write qualify without moving the clock. The live game still
    // holds 5, which is the amount the new copy has.
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    Frame();
    EXPECT_EQ(BackupSoft(), 5);
}

TEST_F(Backups, AFileThatStaysLockedEndsTheBackupAfterTheFrameLimit) {
    StartUp();
    locked = true;
    // Runs the limit plus two frames, 1802 for the 1800 named in the message, since `i` goes from
    // 0 to the limit plus one. The first frame does the write that starts the backup.
    for (int i = 0; i <= BackupSaveDataController::WaitFrameLimit + 1; ++i) Frame();
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    // Comparing the whole list shows that giving up is logged once and not again in later frames.
    EXPECT_EQ(log.Messages(LogLevel::Error),
              std::vector<std::string>{"Failed to backup save data: The file '" + SaveFile() +
                                       "' stayed missing or locked for 1800 frames"});
}

TEST_F(Backups, DisposeEndsTheSubscriptions) {
    StartUp();
    Frame();
    backup->Dispose();
    // Either the elapsed time or the purchase would have started a backup before Dispose; now
    // neither does, and the flag stays unset.
    deviceNow += TimeSpan::FromMinutes(11);
    purchases->Buy("com.qor.gems", 0.99, "EUR");
    WriteGame(3);
    EXPECT_EQ(backup->Status().startedBackups, 1);
    EXPECT_FALSE(backup->HasUnsavedIAPChanges());
}

TEST_F(Backups, TheBackupIsWhatTheStartUpRecoversFromWhenTheMainFileIsDamaged) {
    StartUp();
    WriteGame(42);
    // Both controllers end before the file is damaged, so no late write can replace the damaged
    // bytes with a good save.
    controller->Dispose();
    backup.reset();
    controller.reset();
    WriteRaw(SaveFile(), std::string("\x02\x01", 2));
    // The main file no longer loads, so the 42 can come only from the backup made by the first
    // write.
    const auto recovered = GameSaveDataController::Load(*serializer, dataFolder);
    EXPECT_EQ(recovered->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
              BigDouble(42));
}

}  // namespace
}  // namespace Qor::Falvenor::Saving
