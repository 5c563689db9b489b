/*
 * Checks that the won slots of lucky draws are mirrored into a save record. A test builds draws,
 * hands them to a mirroring controller, and calls Initialize, which copies the current state and
 * starts following changes. Later wins and restarts then update the record and raise a change
 * signal, until Dispose ends the link. The fixture keeps the record and a count of signals, so
 * both can be checked after each step.
 */
#include "common/LiveOpsEvents/LuckyDraw/Saving/LuckyDrawSaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/LiveOpsEvents/LuckyDraw/LuckyDrawController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/common/LiveOpsEvents/LuckTestSupport.h"

namespace Qor::LuckyDraw {
namespace {

namespace S = Platform::Serialization;
using Slots = std::vector<std::int32_t>;

class LuckyDrawSaving : public ::testing::Test {
protected:
    // Five slots of weight 1 make the roll easy to place: each open slot covers a range of length
    // 1. Inventory and random source are shared with the test, which must supply the currency and
    // the roll.
    std::shared_ptr<LuckyDrawController> Make(const char* id, Slots claimed) {
        auto config = std::make_shared<LuckyDrawConfig>();
        config->Id = id;
        for (int i = 0; i < 5; ++i)
            config->Items.push_back(
                {Items::SerializableInventoryItemCollection::Parse("coin:1"), 1.0f, {}});
        config->CostPerSpin.push_back(
            Items::SerializableInventoryItemCollection::Parse("hard-currency:1"));
        return std::make_shared<LuckyDrawController>(
            config, std::make_shared<LuckyDrawControllerReactiveAsset>(), std::move(claimed),
            inventory, std::make_shared<Platform::Rx::ReactiveProperty<bool>>(true),
            std::make_shared<LiveOpsEvents::Tests::RecordingSceneLoader>(), random);
    }

    // Subscribes before returning, so the signal raised by Initialize is counted too. Tests that
    // look at a later change set the counter back to zero first.
    std::unique_ptr<LuckyDrawSaveDataController> Mirror(
        std::vector<std::shared_ptr<ILuckyDrawController>> draws) {
        auto controller = std::make_unique<LuckyDrawSaveDataController>(record, std::move(draws));
        signals = controller->OnSaveDataChangedAsObservable().Subscribe(
            [this](const Platform::Rx::Unit&) { ++changes; });
        return controller;
    }

    Slots Stored(const char* id) { return record->ClaimedSlotsSinceLastEventStartById.At(id); }

    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<LuckyDrawSaveData> record = std::make_shared<LuckyDrawSaveData>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    int changes = 0;
    Platform::Rx::Disposable signals;
};

// Two draws give one signal, not one each. A draw without wins still gets an entry, holding an
// empty list.
TEST_F(LuckyDrawSaving, InitializeStoresEveryDrawsSlotsAndSignalsOnce) {
    auto controller = Mirror({Make("a", {3, 1}), Make("b", {})});
    controller->Initialize();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Stored("a"), (Slots{3, 1}));
    EXPECT_EQ(Stored("b"), Slots{});
}

// Slot 4 is appended after 2 and 0, and the list is not sorted. The serialized copy must keep that
// order as well.
TEST_F(LuckyDrawSaving, AWinIsStoredInWinningOrderWithOneChange) {
    inventory->Add("hard-currency", BigDouble(10));
    auto draw = Make("d", {2, 0});
    auto controller = Mirror({draw});
    controller->Initialize();
    changes = 0;
    random->Enqueue(2.5f);  // slots 1, 3 and 4 are left: 2.5 lies in slot 4's share
    auto spun = draw->TrySpin([](std::int32_t) { return Platform::Tasks::CompletedTask(); });
    ASSERT_TRUE(spun.Result());
    EXPECT_EQ(Stored("d"), (Slots{2, 0, 4}));
    EXPECT_EQ(changes, 1);
    const auto bytes = S::Serialize(*record);
    EXPECT_EQ(S::Deserialize<LuckyDrawSaveData>(bytes).ClaimedSlotsSinceLastEventStartById.At("d"),
              (Slots{2, 0, 4}));
}

// The entry stays under its id with an empty list; it is not removed.
TEST_F(LuckyDrawSaving, ARestartStoresAnEmptyList) {
    auto draw = Make("d", {1});
    auto controller = Mirror({draw});
    controller->Initialize();
    changes = 0;
    draw->OnEventRestarted();
    EXPECT_EQ(Stored("d"), Slots{});
    EXPECT_EQ(changes, 1);
}

// Initialize writes only the entries of the draws it was given, so "gone" keeps its list. After
// Dispose the restart clears the draw itself, but the record keeps slot 1.
TEST_F(LuckyDrawSaving, EntriesOfDrawsNoLongerConfiguredStayAndDisposeStopsMirroring) {
    record->ClaimedSlotsSinceLastEventStartById.Add("gone", {4});
    auto draw = Make("d", {1});
    auto controller = Mirror({draw});
    controller->Initialize();
    EXPECT_EQ(Stored("gone"), (Slots{4}));
    controller->Dispose();
    changes = 0;
    draw->OnEventRestarted();
    EXPECT_EQ(Stored("d"), (Slots{1}));
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(controller->IsInitialized());
}

}  // namespace
}  // namespace Qor::LuckyDraw
