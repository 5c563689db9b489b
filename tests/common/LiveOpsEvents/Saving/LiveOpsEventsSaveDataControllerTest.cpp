/*
 * Checks how saved restart-cycle indexes follow the live schedules. The main tests build schedules
 * on a fake clock, hand them to a save-data controller over one shared record, and then look at
 * the record's map and at a counter of change signals. Indexes flow one way here: a schedule moves
 * on, the controller writes the map and signals. Schedules are made before the controller, and
 * where start-up skipping matters they run EarlyInitialize before the controller's Initialize. A
 * separate test fixes the byte layout of the record.
 */
#include "common/LiveOpsEvents/Saving/LiveOpsEventsSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "platform/engine/Engine.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/common/LiveOpsEvents/LiveOpsTestSupport.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::LiveOpsEvents::Tests {
namespace {

constexpr std::int64_t Start = 1'700'000'000;
// Window n opens at Start + n * Cycle and closes 60 s later, so an offset of 70 falls in the wait
// after window 0 and an offset of 470 in the wait after window 4.
constexpr std::int64_t Cycle = 100;  // windows of 60 s, waits of 40 s

class LiveOpsSaveDataControllerTest : public ::testing::Test {
protected:
    // Makes a repeating schedule that begins at the given cycle index and also adds it to the list
    // that Controller() hands over, so it has to be called first.
    std::shared_ptr<LiveOpsEventLocalActiveController> Schedule(const std::string& id,
                                                                std::int32_t index) {
        auto made = std::make_shared<LiveOpsEventLocalActiveController>(
            LiveOpsEventLocalConfig{id, Start, Start + 60, true, 40},
            std::make_shared<JournalFeature>(journal), clock,
            std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(),
            index);
        schedules.push_back(made);
        return made;
    }
    // Subscribes before returning, so the signal raised inside Initialize is counted too.
    std::shared_ptr<LiveOpsEventsSaveDataController> Controller() {
        auto made = std::make_shared<LiveOpsEventsSaveDataController>(saveData, schedules);
        subscription = made->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { ++changes; });
        return made;
    }
    // Copies the map in its iteration order, so comparisons check the order of the entries as well
    // as their values.
    std::vector<std::pair<std::string, std::int32_t>> Map() const {
        std::vector<std::pair<std::string, std::int32_t>> entries;
        for (const auto& [id, index] : saveData->CurrentRestartCycleIndexByEventId)
            entries.emplace_back(id, index);
        return entries;
    }

    Platform::Engine::Engine engine;
    std::shared_ptr<TimeProviders::FakeTimeProvider> clock =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::vector<std::string> journal;
    std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>> schedules;
    std::shared_ptr<LiveOpsEventsSaveData> saveData = std::make_shared<LiveOpsEventsSaveData>();
    Platform::Rx::Disposable subscription;
    int changes = 0;
};

using Entries = std::vector<std::pair<std::string, std::int32_t>>;

TEST_F(LiveOpsSaveDataControllerTest, ANewRecordGetsEveryScheduleAndOneChange) {
    Schedule("wheel", 0);
    Schedule("draw", 2);
    auto controller = Controller();
    controller->Initialize();
    EXPECT_EQ(Map(), (Entries{{"wheel", 0}, {"draw", 2}}));
    // Two entries were added, but the signal comes once for the whole initialisation.
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(controller->IsInitialized());
}

TEST_F(LiveOpsSaveDataControllerTest, WindowsSkippedAtStartUpOverwriteTheSavedIndex) {
    // No schedule exists for this id; its entry must survive with its value and its place ahead of
    // wheel.
    saveData->CurrentRestartCycleIndexByEventId.Add("removed", 9);
    saveData->CurrentRestartCycleIndexByEventId.Add("wheel", 1);
    clock->SetFakeNow(Unix(Start + 4 * Cycle + 70));  // between windows 4 and 5
    auto wheel = Schedule("wheel", 1);
    wheel->EarlyInitialize();
    // At offset 470 window 4 has closed (460) and window 5 has yet to open (500), so the index
    // jumps from 1 to 5 before the controller exists. The controller therefore has to read the
    // schedule's present value, as there is no later restart to react to.
    ASSERT_EQ(wheel->CurrentRestartCycleIndex().Value(), 5);
    auto controller = Controller();
    controller->Initialize();
    EXPECT_EQ(Map(), (Entries{{"removed", 9}, {"wheel", 5}}));
    EXPECT_EQ(changes, 1);
}

TEST_F(LiveOpsSaveDataControllerTest, EachRestartIsStoredAndSignalledUntilDisposal) {
    // Offset 70 lies in the wait before window 1 opens at 100, so EarlyInitialize has nothing to
    // skip and the index stays at 1.
    clock->SetFakeNow(Unix(Start + 70));
    auto wheel = Schedule("wheel", 1);
    wheel->EarlyInitialize();
    auto controller = Controller();
    controller->Initialize();
    clock->SetFakeNow(Unix(Start + 3 * Cycle + 70));
    engine.Step(0.1f);  // window 1 opens
    engine.Step(0.1f);  // it closes, windows 2 and 3 are skipped: index 4 in this frame
    EXPECT_EQ(Map(), (Entries{{"wheel", 4}}));
    // The index passes through 2, 3 and 4 and each step counts, although they fall in one frame: 1
    // + 3 = 4.
    EXPECT_EQ(changes, 4);  // the initialisation's, then one per restart
    controller->Dispose();
    EXPECT_FALSE(controller->IsInitialized());
    clock->SetFakeNow(Unix(Start + 5 * Cycle + 70));
    engine.Step(0.1f);
    engine.Step(0.1f);
    // The schedule goes on by itself to 6, since window 5 closed at offset 560; the disposed
    // controller no longer copies it.
    EXPECT_EQ(wheel->CurrentRestartCycleIndex().Value(), 6);
    EXPECT_EQ(Map(), (Entries{{"wheel", 4}}));
    EXPECT_EQ(changes, 4);
}

TEST_F(LiveOpsSaveDataControllerTest, RefusesAMissingRecordOrSchedule) {
    EXPECT_THROW(LiveOpsEventsSaveDataController(nullptr, {}), Platform::ArgumentNullException);
    EXPECT_THROW(LiveOpsEventsSaveDataController(saveData, {nullptr}),
                 Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::Tests

namespace Qor::LiveOpsEvents::Tests {
namespace {

namespace S = Platform::Serialization;
using Qor::Tests::Hex;
using Qor::Tests::HexText;

TEST(LiveOpsEventsSaveDataLayout, WritesTheMapAndReadsPastLaterMembers) {
    LiveOpsEventsSaveData record;
    record.CurrentRestartCycleIndexByEventId.Add("w", 7);
    EXPECT_EQ(HexText(S::Serialize(record)),
              "01 11 01 00 00 00 FE FF FF FF 01 00 00 00 77 07 00 00 00");
    // The two bytes at the end belong to an additional member that this record type does not know;
    // they are skipped and the map still reads.
    const auto later = S::Deserialize<LiveOpsEventsSaveData>(
        Hex("02 11 02 01 00 00 00 FE FF FF FF 01 00 00 00 77 07 00 00 00 AA BB"));
    EXPECT_EQ(later.CurrentRestartCycleIndexByEventId.At("w"), 7);
    // A record without members gives an empty map instead of an error.
    EXPECT_EQ(
        S::Deserialize<LiveOpsEventsSaveData>(Hex("00")).CurrentRestartCycleIndexByEventId.Count(),
        0u);
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::Tests
