/*
 * Lets a fully started game save itself and checks when it writes, what it stamps on the save and
 * how it gets over a failed write. The fixture starts the launch in its constructor and counts
 * completed writes from the moment the start-up is done. A test then changes the inventory, runs a
 * frame and compares the count with the save read back from disk. Time passes for the play-time
 * stamps when a test moves the clock behind `launch.now`, and failures come from the fixture's
 * fault switch.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its header names the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/rx/Observer.h"
#include "platform/services/AtomicWriteStep.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;
using Saving::GameSaveData;
using Saving::Testing::SaveFolder;
using Testing::Launch;

// The saved game as the real start-up writes it: the save controller it binds last, counted by
// its completed writes.
class StartupSaving : public ::testing::Test, protected SaveFolder {
protected:
    StartupSaving() {
        // Counted from the moment the start-up completes: it may complete inside a frame (the
        // advertisement kit reports at the start of one), and that frame is the save
        // controller's first.
        bootstrapped = launch.runner->IsBootstrapped().Subscribe([this](const bool& done) {
            // A value of false is passed over, and `counting` lets just the first true subscribe,
            // so a write is not counted through two subscriptions.
            if (!done || counting) return;
            counting = true;
            writes = launch.Container().Get<Saving::GameSaveDataController>()->OnSaved().Subscribe(
                Platform::Rx::Observer<Platform::Rx::Unit>(
                    [this](const Platform::Rx::Unit&) { ++saved; }));
        });
        // Comes after the subscription above; the other way round, the write of the first frame
        // could be missed. The inventory is bound during the start-up, so it is fetched last.
        launch.Start();
        inventory = launch.Container().Get<Items::IInventory>();
    }
    ~StartupSaving() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Parses the file anew at every call, so a test sees what reached the disk and not the game in
    // memory.
    std::shared_ptr<GameSaveData> FileGame() {
        return serializer->DeserializeFrom<std::shared_ptr<GameSaveData>>(SaveFile());
    }
    BigDouble SavedSoftCurrency() {
        return FileGame()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency");
    }

    // Declared before the launch, so it is already capturing when the launch is built and still
    // there when the launch is destroyed.
    LogCapture log;
    Launch launch{dataFolder};
    int saved = 0;
    bool counting = false;
    // Both subscriptions are kept as members, so their handles last as long as the fixture whose
    // counters they update.
    Platform::Rx::Disposable writes;
    Platform::Rx::Disposable bootstrapped;
    std::shared_ptr<Items::IInventory> inventory;
};

TEST_F(StartupSaving, TheFirstFrameWritesOnceAndFourChangesInOneFrameGiveOneWrite) {
    EXPECT_EQ(saved, 1) << "the save controller writes once at the end of its first frame, the "
                           "frame the start-up completed in";
    launch.Frame();
    EXPECT_EQ(saved, 1) << "a frame without a change writes nothing";

    const BigDouble before = inventory->GetItemAmount("soft-currency").Value();
    // With the key below this makes five additions to two items, yet the count moves from 1 to 2:
    // changes are gathered until the end of the frame and written together.
    for (int i = 0; i < 4; ++i) inventory->Add("soft-currency", BigDouble(1));
    inventory->Add("gear-chest-keys", BigDouble(1));
    EXPECT_EQ(saved, 1) << "nothing is written before the end of the frame";
    launch.Frame();
    EXPECT_EQ(saved, 2);
    EXPECT_EQ(SavedSoftCurrency(), before + BigDouble(4));

    inventory->Add("soft-currency", BigDouble(1));
    launch.Frame();
    EXPECT_EQ(saved, 3) << "the next frame's change writes again";
    // The four coins of the earlier frame and this one make 5 above the starting amount.
    EXPECT_EQ(SavedSoftCurrency(), before + BigDouble(5));
}

// Play time grows by the time passed since the write before, so the test moves the clock between
// frames and changes an item each time to cause a write.
TEST_F(StartupSaving, EveryWriteStampsPlayTimeAndTheLastSaveOnTheTimeProvidersClock) {
    const Platform::DateTimeOffset started = *launch.now;
    launch.Frame();
    *launch.now = started.AddSeconds(90);
    inventory->Add("soft-currency", BigDouble(1));
    launch.Frame();
    auto meta = FileGame()->MetaSaveData;
    // The clock moved from 0 to 90 seconds between the two writes, so all 90 are counted.
    EXPECT_DOUBLE_EQ(meta->TotalPlaytimeSeconds, 90.0);
    EXPECT_EQ(meta->LastSaveTimestamp, started.AddSeconds(90));
    EXPECT_EQ(meta->FirstSessionTimestamp, started);
    EXPECT_EQ(meta->LastSaveAppVersion, "1.2.3");

    *launch.now = started.AddSeconds(30);  // the clock set backwards adds no play time
    inventory->Add("soft-currency", BigDouble(1));
    launch.Frame();
    *launch.now = started.AddSeconds(40);
    inventory->Add("soft-currency", BigDouble(1));
    launch.Frame();
    meta = FileGame()->MetaSaveData;
    // The step from 90 back to 30 adds nothing but makes 30 the new starting point; the step from
    // 30 to 40 then adds 10, so 90 + 0 + 10 = 100. Had 90 stayed the reference, the total would
    // still be 90.
    EXPECT_DOUBLE_EQ(meta->TotalPlaytimeSeconds, 100.0);
    EXPECT_EQ(meta->LastSaveTimestamp, started.AddSeconds(40));
}

TEST_F(StartupSaving, AFailedWriteKeepsTheFileAndDoesNotBlockTheNextOne) {
    launch.Frame();
    const BigDouble first = SavedSoftCurrency();
    // The failure comes at the step that would put the new content in the save's place, so the old
    // file must still be whole.
    faults->FailAt(Platform::Services::AtomicWriteStep::Rename);
    inventory->Add("soft-currency", BigDouble(7));
    launch.Frame();
    // The count follows completed writes, so the failed one leaves it at 1.
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(SavedSoftCurrency(), first) << "the file is as the last good write left it";
    EXPECT_FALSE(log.Messages(LogLevel::Exception).empty()) << "the failed write is logged";

    faults->Disarm();
    inventory->Add("soft-currency", BigDouble(1));
    launch.Frame();
    EXPECT_EQ(saved, 2);
    // The 7 coins of the failed write were kept in memory, so the next write stores them with the
    // new one: 7 + 1 = 8.
    EXPECT_EQ(SavedSoftCurrency(), first + BigDouble(8));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping

namespace Qor::Falvenor::Bootstrapping {
namespace {

// Plays without any input: the battle has to run by itself, and what it drops must go through the
// inventory into the save.
TEST_F(StartupSaving, TheStartedGamePlaysTheBattleAndItsLootReachesTheFile) {
    int enemiesDefeated = 0;
    const auto defeats =
        launch.Container().Get<Game::IGameDamageService>()->OnUnitDefeated().Subscribe(
            [&](const std::shared_ptr<Game::IGameUnitController>& unit) {
                // Defeats on the player's side are reported through the same event, so the side
                // has to be checked.
                if (unit->Side() == Game::GameUnitSide::Enemy) ++enemiesDefeated;
            });
    const BigDouble before = inventory->GetItemAmount("soft-currency").Value();
    // 60 * 90 = 5400 frames, or 90 seconds of play at 60 frames a second.
    for (int frame = 0; frame < 60 * 90; ++frame) launch.Frame();

    EXPECT_TRUE(launch.engine.GetScene("s_Game").IsLoaded());
    EXPECT_GE(enemiesDefeated, 5);
    const BigDouble after = inventory->GetItemAmount("soft-currency").Value();
    EXPECT_GT(after, before);
    // Holds even if loot fell in the very last frame, because a change is saved at the end of its
    // own frame.
    EXPECT_EQ(SavedSoftCurrency(), after);
    // Errors and exceptions must be absent after the whole battle; warnings are not looked at.
    EXPECT_EQ(log.Messages(LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(log.Messages(LogLevel::Exception), std::vector<std::string>{});
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
