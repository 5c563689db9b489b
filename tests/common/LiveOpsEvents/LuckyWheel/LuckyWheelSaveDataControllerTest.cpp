/*
 * Checks that the ad and free spin counters of lucky wheels are mirrored into a save record.
 * Initialize copies the counters of the given wheels and begins to follow them; from then on a
 * spin or a restart updates the record and raises a change signal, until Dispose ends this. The
 * fixture holds the record and counts the signals, and some tests also serialize the record to
 * compare its content or read it back.
 */
#include "common/LiveOpsEvents/LuckyWheel/Saving/LuckyWheelSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/LiveOpsEvents/LuckyWheel/LuckyWheelController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/rx/Disposable.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"
#include "tests/platform/serialization/HexBytes.h"

namespace Qor::LiveOpsEvents::LuckyWheel {
namespace {

namespace S = Platform::Serialization;

class LuckyWheelSaving : public ::testing::Test {
protected:
    // The counts are spins already used, ad before free, against limits of 3 each. A wheel with
    // free spins left can be spun without gems, and with a single segment of weight 1 the roll of
    // 0.5 has one possible outcome.
    std::shared_ptr<LuckyWheelController> Make(const char* id, std::int32_t adSpins,
                                               std::int32_t freeSpins) {
        auto config = std::make_shared<LuckyWheelConfig>();
        config->Id = id;
        config->FreeSpinAmount = 3;
        config->AdSpinAmount = 3;
        config->Rewards.push_back(
            {Items::SerializableInventoryItemCollection::Parse("coin:1"), 1.0f, false});
        return std::make_shared<LuckyWheelController>(
            config, std::make_shared<Tests::RecordingSceneLoader>(),
            std::make_shared<LuckyWheelControllerReactiveAsset>(),
            std::make_shared<Items::Inventory>(),
            std::make_shared<TimeProviders::FakeTimeProvider>(),
            std::make_shared<Tests::SwitchedRewardsPopUp>(), adSpins, freeSpins, random);
    }

    // Subscribes before the test calls Initialize, so that first signal is counted. The later
    // tests reset the counter to look at one change alone.
    std::unique_ptr<LuckyWheelSaveDataController> Mirror(
        std::vector<std::shared_ptr<ILuckyWheelController>> wheels) {
        auto controller = std::make_unique<LuckyWheelSaveDataController>(record, std::move(wheels));
        signals = controller->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { ++changes; });
        return controller;
    }

    std::shared_ptr<LuckyWheelSaveData> record = std::make_shared<LuckyWheelSaveData>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    int changes = 0;
    Platform::Rx::Disposable signals;
};

// Both records are compared as hex text of their serialized bytes, which covers the two maps in
// one check. A counter of zero, as for wheel b, is stored as an entry and not left out.
TEST_F(LuckyWheelSaving, InitializeStoresEveryWheelsCountersAndSignalsOnce) {
    auto first = Make("a", 1, 2);
    auto second = Make("b", 0, 3);
    auto controller = Mirror({first, second});
    controller->Initialize();
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(controller->IsInitialized());
    EXPECT_EQ(Qor::Tests::HexText(S::Serialize(*record)), Qor::Tests::HexText(S::Serialize([] {
                  LuckyWheelSaveData expected;
                  expected.AdSpinCountById.Add("a", 1);
                  expected.AdSpinCountById.Add("b", 0);
                  expected.FreeSpinCountById.Add("a", 2);
                  expected.FreeSpinCountById.Add("b", 3);
                  return expected;
              }())));
}

TEST_F(LuckyWheelSaving, AFreeSpinIsStoredAtOnceWithOneChange) {
    auto wheel = Make("w", 0, 0);
    auto controller = Mirror({wheel});
    controller->Initialize();
    changes = 0;
    random->Enqueue(0.5f);
    ASSERT_TRUE(wheel->TrySpin());
    EXPECT_EQ(record->FreeSpinCountById.At("w"), 1);
    EXPECT_EQ(changes, 1);
}

// The ad counter goes from 2 to 0 and signals, while the free counter is already 0 and does not,
// which gives one signal in all.
TEST_F(LuckyWheelSaving, ARestartStoresZeroesSignallingOnlyForCountersThatChange) {
    auto wheel = Make("w", 2, 0);
    auto controller = Mirror({wheel});
    controller->Initialize();
    changes = 0;
    wheel->OnEventRestarted();
    EXPECT_EQ(record->AdSpinCountById.At("w"), 0);
    EXPECT_EQ(record->FreeSpinCountById.At("w"), 0);
    EXPECT_EQ(changes, 1);
}

// Initialize adds the entry for w beside the old one, hence the count of 2. Ids without a wheel
// are left untouched.
TEST_F(LuckyWheelSaving, EntriesOfWheelsNoLongerConfiguredStay) {
    record->AdSpinCountById.Add("gone", 4);
    record->FreeSpinCountById.Add("gone", 5);
    auto controller = Mirror({Make("w", 0, 0)});
    controller->Initialize();
    EXPECT_EQ(record->AdSpinCountById.At("gone"), 4);
    EXPECT_EQ(record->FreeSpinCountById.At("gone"), 5);
    EXPECT_EQ(record->AdSpinCountById.Count(), 2u);
}

// The spin still succeeds on the wheel as a free one, but the record keeps the 0 written by
// Initialize.
TEST_F(LuckyWheelSaving, AfterDisposeChangesReachNoRecord) {
    auto wheel = Make("w", 0, 0);
    auto controller = Mirror({wheel});
    controller->Initialize();
    controller->Dispose();
    changes = 0;
    random->Enqueue(0.5f);
    wheel->TrySpin();
    EXPECT_EQ(record->FreeSpinCountById.At("w"), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(controller->IsInitialized());
}

TEST_F(LuckyWheelSaving, TheMirroredRecordReadsBack) {
    auto wheel = Make("w", 1, 2);
    auto controller = Mirror({wheel});
    controller->Initialize();
    const auto copy = S::Deserialize<LuckyWheelSaveData>(S::Serialize(*record));
    EXPECT_EQ(copy.AdSpinCountById.At("w"), 1);
    EXPECT_EQ(copy.FreeSpinCountById.At("w"), 2);
    // Fixes the exact bytes of an empty record. A change of layout would show up here even if
    // writing and reading still agreed with each other.
    EXPECT_EQ(Qor::Tests::HexText(S::Serialize(LuckyWheelSaveData{})),
              "03 00 04 04 00 00 00 00 00 00 00 00");
}

// The list holds one null pointer; it is not an empty list. A try block is used instead of a throw
// assertion because the parameter name inside the exception is checked too.
TEST_F(LuckyWheelSaving, AMissingWheelIsRefused) {
    try {
        LuckyWheelSaveDataController controller(record, {nullptr});
        FAIL() << "a missing wheel was accepted";
    } catch (const Platform::ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "luckyWheels");
    }
}

}  // namespace
}  // namespace Qor::LiveOpsEvents::LuckyWheel
