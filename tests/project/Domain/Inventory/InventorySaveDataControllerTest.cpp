/*
 * Checks the controller that mirrors inventory amounts into a save record, keyed by item id. The
 * fixture starts with two held items and counts change signals from construction on. Initialize
 * stores what is held, later adds and removals update the record, and Dispose ends the following
 * and clears the tracked ids. Unlike the record, which keeps its amounts, the tracking starts
 * again from nothing at the next Initialize.
 */
#include "project/Domain/Inventory/InventorySaveDataController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Inventory {
namespace {

using Entries = std::vector<std::pair<std::string, BigDouble>>;

class InventoryAmounts : public ::testing::Test {
protected:
    InventoryAmounts() {
        subscription = controller.OnSaveDataChangedAsObservable().Subscribe([this] { ++signals; });
    }

    // Keeps the record's own iteration order, so comparing the result also checks the order of the
    // entries.
    Entries Saved() const {
        Entries entries;
        for (const auto& [id, amount] : record->ItemAmountsPerUniqueId)
            entries.emplace_back(id, amount);
        return entries;
    }

    std::shared_ptr<Items::Inventory> inventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(10)),
            std::make_shared<const Items::InventoryItem>("gear-chest-keys", BigDouble(1))});
    std::shared_ptr<InventorySaveData> record = std::make_shared<InventorySaveData>();
    // Must stay below record and inventory: members are initialised in declaration order, and the
    // controller takes both.
    InventorySaveDataController controller{record, inventory};
    int signals = 0;
    Platform::Rx::Disposable subscription;
};

TEST_F(InventoryAmounts, InitializeStoresTheHeldItemsAndSignalsOnce) {
    controller.Initialize();
    EXPECT_EQ(Saved(),
              (Entries{{"soft-currency", BigDouble(10)}, {"gear-chest-keys", BigDouble(1)}}));
    // One signal covers the whole initial copy, not one for each of the two items.
    EXPECT_EQ(signals, 1);
}

TEST_F(InventoryAmounts, AnItemFirstAddedDuringPlayIsTrackedOnce) {
    controller.Initialize();
    // Clears the signal from Initialize so that the counts below belong to the adds alone.
    signals = 0;
    inventory->Add("hard-currency", BigDouble(3));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("hard-currency"), BigDouble(3));
    EXPECT_EQ(signals, 1);
    inventory->Add("hard-currency", BigDouble(2));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("hard-currency"), BigDouble(5));
    EXPECT_EQ(signals, 2) << "a second add of the same item does not subscribe twice";
    EXPECT_EQ(controller.TrackedIds().Count(), 3u);
}

// Spending the last key, 1 - 1 = 0, keeps the entry with a zero amount instead of erasing it, so
// the count stays at 2.
TEST_F(InventoryAmounts, SpendingAllKeysLeavesTheIdWithZero) {
    controller.Initialize();
    ASSERT_TRUE(inventory->TryRemove("gear-chest-keys", BigDouble(1)));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("gear-chest-keys"), BigDouble(0));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.Count(), 2u);
}

TEST_F(InventoryAmounts, DisposeStopsFollowingAndForgetsTheIds) {
    controller.Initialize();
    controller.Dispose();
    EXPECT_FALSE(controller.IsInitialized());
    EXPECT_EQ(controller.TrackedIds().Count(), 0u);
    signals = 0;
    // These adds still reach the inventory but not the record: soft-currency is really 15 now
    // while the record says 10. The second Initialize catches up on both items.
    inventory->Add("soft-currency", BigDouble(5));
    inventory->Add("hard-currency", BigDouble(5));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(10));
    EXPECT_FALSE(record->ItemAmountsPerUniqueId.ContainsKey("hard-currency"));
    EXPECT_EQ(signals, 0);

    controller.Initialize();  // a new start tracks afresh
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(15));
    EXPECT_EQ(record->ItemAmountsPerUniqueId.At("hard-currency"), BigDouble(5));
}

TEST_F(InventoryAmounts, TheInventoryMayGoFirst) {
    controller.Initialize();
    // Gives up the fixture's reference while the controller is still subscribed; Dispose must then
    // end without failing.
    inventory.reset();
    controller.Dispose();
    SUCCEED();
}

TEST(InventorySaveDataControllerArguments, RefuseMissingInputs) {
    EXPECT_THROW(InventorySaveDataController(nullptr, std::make_shared<Items::Inventory>()),
                 Platform::ArgumentNullException);
    EXPECT_THROW(InventorySaveDataController(std::make_shared<InventorySaveData>(), nullptr),
                 Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::Falvenor::Inventory
