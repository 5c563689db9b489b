/*
 * Starts whole games on real folders and checks who may hold the folder's lock, what a start-up
 * deletes once it holds it, and how it recovers when an obstacle goes away. A test first prepares
 * the folder or hands the project a lock, then initializes the runner, drives frames by hand and
 * reads the bootstrapped flag, the captured warnings and the files. That order matters, because
 * the first attempt already looks at the lock and the save. Retries come from the runner itself:
 * the tests remove the obstacle and run more frames, without initializing again.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its header names the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/LocalFileSystem.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Services::DataFolderLock;
using Saving::Testing::ReadRaw;
using Saving::Testing::SaveFolder;
using Saving::Testing::WriteRaw;
using Testing::Launch;

// The start-up's hold on its data folder: the lock that keeps a second game out, and the clean-up
// of what killed writes left, which only a holder of the lock does.
class StartupDataFolder : public ::testing::Test, protected SaveFolder {
protected:
    // The current culture is global, so the invariant one is put back to keep a launch's setting
    // out of the next test.
    ~StartupDataFolder() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Whether any warning of the log holds `text`.
    bool Warned(const std::string& text) const {
        // Kept in one local so that begin and end belong to the same list.
        const auto warnings = log.Messages(LogLevel::Warning);
        return std::any_of(warnings.begin(), warnings.end(), [&text](const std::string& warning) {
            return warning.find(text) != std::string::npos;
        });
    }

    // Starts the launch and runs `frames` frames, started or not.
    static void StartFor(Launch& launch, int frames) {
        launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
        // A fixed number of frames, so a launch that is refused still hands control back to the
        // test.
        launch.engine.RunFrames(frames);
    }

    // Just the start of the warning: Warned looks for a substring, so whatever follows "another
    // game" stays open. For a folder /tmp/x it gives "Bootstrapping failed: The data folder
    // '/tmp/x' is in use by another game".
    std::string InUse() const {
        return "Bootstrapping failed: The data folder '" + folder.Path().string() +
               "' is in use by another game";
    }

    // A fixture member, so it exists before the launch of a test body and catches the warnings of
    // the first attempt.
    LogCapture log;
};

// Both games live in this one process, so the lock has to keep out a second holder even there, not
// just another process.
TEST_F(StartupDataFolder, ASecondGameOnTheFolderRefusesToStartUntilTheFirstHasGone) {
    // On the heap so that the first game can be ended in mid-test while the second lives on.
    auto first = std::make_unique<Launch>(dataFolder);
    first->Start();
    ASSERT_TRUE(first->runner->IsBootstrapped().Value());
    // The save is written at the end of a frame, so one has to run before the file can serve as
    // the reference.
    first->Frame();
    const std::string saved = ReadRaw(SaveFile());

    Launch second(dataFolder);
    StartFor(second, 60);
    EXPECT_FALSE(second.runner->IsBootstrapped().Value());
    EXPECT_TRUE(Warned(InUse())) << "the attempt fails, naming the folder";
    EXPECT_EQ(ReadRaw(SaveFile()), saved) << "the second game wrote nothing";

    first.reset();  // the first game quits: its lock goes with it
    // Steps of 1/60 second, at most 60 * 20 = 1200 of them, give the runner 20 seconds of game
    // time to reach its next retry.
    second.engine.RunUntil([&] { return second.runner->IsBootstrapped().Value(); }, 1.0f / 60.0f,
                           60 * 20);
    EXPECT_TRUE(second.runner->IsBootstrapped().Value()) << "a retry finds the folder free";
}

TEST_F(StartupDataFolder, TheLockIsKeptThroughRetriesAndAGivenOneIsUsed) {
    std::filesystem::create_directory(SaveFile());  // the first attempt cannot read the save
    Launch launch(dataFolder);
    // Taken before the runner is initialized. The start-up has to use this lock as it is:
    // acquiring the folder once more would throw, as the last line of the test shows.
    launch.Project().dataFolderLock = DataFolderLock::Acquire(folder.Path());
    const auto given = launch.Project().dataFolderLock;
    launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    launch.Frame();
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    EXPECT_FALSE(Warned("is in use")) << "the given lock is the game's own";
    // The directory is empty, so a plain remove is enough, and a later retry finds no save in its
    // way.
    std::filesystem::remove(SaveFile());
    launch.engine.RunUntil([&] { return launch.runner->IsBootstrapped().Value(); }, 1.0f / 60.0f,
                           60 * 20);
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    // Neither the failed attempt nor the retry has put another lock in place of the given one.
    EXPECT_EQ(launch.Project().dataFolderLock, given);
    // Shows that the folder is really still locked, not merely that the project's field is still
    // set.
    EXPECT_THROW(DataFolderLock::Acquire(folder.Path()), Platform::IOException);
}

// A held lock is not enough by itself: it must belong to the folder the launch uses, or another
// game could still enter that folder.
TEST_F(StartupDataFolder, AGivenLockOfAnotherFolderIsRefused) {
    Platform::Services::Testing::TempFolder other;
    Launch launch(dataFolder);
    launch.Project().dataFolderLock = DataFolderLock::Acquire(other.Path());
    StartFor(launch, 30);
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    EXPECT_TRUE(Warned("Bootstrapping failed: The data folder lock is not the lock of " +
                       folder.Path().string() + "."));
}

TEST_F(StartupDataFolder, TheStartUpRemovesWhatKilledWritesLeftAndNothingElse) {
    WriteRaw(folder / ".data.save.tmp-a8Zq01", "cut off");
    WriteRaw(folder / ".preferences.json.tmp-ZZZZZZ", "cut off");
    Platform::Services::Testing::TempFolder elsewhere;
    WriteRaw(elsewhere / "target", "someone else's");
    // The link's name has the same form as the two leftovers above, but it is no regular file, so
    // both the link and its target must survive.
    std::filesystem::create_symlink(elsewhere / "target", folder / ".link.tmp-LLLLLL");
    WriteRaw(folder / "notes.tmp-a8Zq01", "not ours");

    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    launch.Frame();

    // Comparing the whole listing catches a file too many as well as one too few. The two cut-off
    // files are gone, while the link and the name without a leading dot remain beside the launch's
    // own files.
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{
                                  ".link.tmp-LLLLLL", "analytics.jsonl", "cloud.db", "cloud.db-shm",
                                  "cloud.db-wal", "data.lock", "data.save", "notes.tmp-a8Zq01"}));
    EXPECT_EQ(ReadRaw(elsewhere / "target"), "someone else's");
    const auto info = log.Messages(LogLevel::Information);
    // An exact count of one per path: a removal that goes unlogged fails here, and so does one
    // logged twice.
    for (const char* name : {".data.save.tmp-a8Zq01", ".preferences.json.tmp-ZZZZZZ"})
        EXPECT_EQ(std::count(info.begin(), info.end(),
                             "Removed the stale temporary file " + (folder / name).string()),
                  1)
            << name;
}

// A temporary file may be a write the lock's holder is still making, so the clean-up has to wait
// until the lock is won. Here it never is, and the file keeps its content.
TEST_F(StartupDataFolder, NothingIsRemovedWhileAnotherGameHoldsTheFolder) {
    const auto other = DataFolderLock::Acquire(folder.Path());
    WriteRaw(folder / ".data.save.tmp-a8Zq01", "another game's write in progress");
    Launch launch(dataFolder);
    StartFor(launch, 30);
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    EXPECT_TRUE(Warned(InUse()));
    EXPECT_EQ(ReadRaw(folder / ".data.save.tmp-a8Zq01"), "another game's write in progress");
}

// Opening a FIFO for reading normally blocks until a writer opens it, so the file's kind has to be
// found out without such a wait.
TEST_F(StartupDataFolder, AFifoInPlaceOfTheSaveFailsTheAttemptAtOnceNamingTheFile) {
    ASSERT_EQ(::mkfifo(SaveFile().c_str(), 0600), 0);
    Launch launch(dataFolder);
    launch.runner->Initialize(Platform::TimeSpan::FromSeconds(30));
    launch.Frame();  // would never return if the start-up waited for a writer
    EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
    // Exactly one frame has run, so the count of 1 shows that this frame held the whole failed
    // attempt.
    EXPECT_EQ(launch.runner->RetryCount().Value(), 1);
    EXPECT_TRUE(Warned("Bootstrapping failed: Could not read file '" + SaveFile() +
                       "': Not a regular file"));

    std::filesystem::remove(SaveFile());
    launch.engine.RunUntil([&] { return launch.runner->IsBootstrapped().Value(); }, 1.0f / 60.0f,
                           60 * 20);
    EXPECT_TRUE(launch.runner->IsBootstrapped().Value()) << "the retry reads the folder again";
}

// Stands outside the fixture because its folder is /proc and not a temporary one; it therefore
// brings its own log capture and resets the culture itself.
TEST(StartupDataFolderUnlockable, AFolderThatCannotHoldALockIsUsedWithAWarning) {
    LogCapture log;
    // /proc takes no file, whoever asks: no lock, and nothing can be saved there either.
    Launch launch(Platform::Services::DataFolder(Platform::Services::Files(), "/proc"));
    launch.Start();
    // A lock that cannot be made costs a warning, whereas a lock held by another game fails the
    // attempt.
    EXPECT_TRUE(launch.runner->IsBootstrapped().Value());
    const auto warnings = log.Messages(LogLevel::Warning);
    // std::find compares the complete message, reason included, where the fixture's Warned would
    // accept a part.
    EXPECT_NE(std::find(warnings.begin(), warnings.end(),
                        "The data folder '/proc' cannot hold a lock (No such file or directory): "
                        "nothing keeps another game from using it at the same time"),
              warnings.end());
    Platform::Culture::SetCurrent(Platform::Culture::Invariant());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
