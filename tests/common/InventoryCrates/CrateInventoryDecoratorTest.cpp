/*
 * Tests an inventory decorator that turns added crate items into opened crates whose rewards wait
 * until they are claimed, while other items pass to the inner inventory. The fixture logs crate
 * events and inner additions separately, so the tests can tell when a crate opens or merges from
 * when its rewards arrive. A crate either merges into the open one or queues, and claiming pays
 * out the open rewards and opens the next in the queue. The faucet given with a crate stays with
 * its rewards.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/InventoryCrates/CrateInventoryDecorator.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::InventoryCrates {
namespace {

using Items::InventoryItem;

// A crate type with fixed contents that merges into crates of the types it lists.
class FakeCrate final : public IInventoryCrateController {
public:
    FakeCrate(std::string id, std::string rewardId, std::vector<std::string> mergesInto)
        : id(std::move(id)), rewardId(std::move(rewardId)), mergesInto(std::move(mergesInto)) {}

    const std::string& Id() const override { return id; }
    // Makes a fresh reward of 10 on each call and counts the call, so a test can see whether
    // claiming asks for the rewards again.
    std::vector<std::shared_ptr<const Items::IInventoryItem>> GetRewards() override {
        ++asked;
        return {std::make_shared<const InventoryItem>(rewardId, BigDouble(10))};
    }
    // The relation is one-way and by id; with an empty list the crate merges into nothing, not
    // even its own type.
    bool CanBeMergedInto(const IInventoryCrateController& other) const override {
        for (const auto& each : mergesInto)
            if (each == other.Id()) return true;
        return false;
    }

    int asked = 0;

private:
    std::string id;
    std::string rewardId;
    std::vector<std::string> mergesInto;
};

// The item id differs from the type on purpose: the type "wood" selects the controller, while
// error messages name the item, "wood-item".
std::shared_ptr<const InventoryItem> Crate(const std::string& type, double amount) {
    return std::make_shared<const InventoryItem>(type + "-item", type, BigDouble(amount));
}

class CrateTest : public ::testing::Test {
protected:
    // Opens and merges go to one list, so their relative order can be checked.
    CrateTest() {
        opened = crates.OnCrateOpened().Subscribe(
            [this](const std::shared_ptr<IInventoryCrateController>& c) {
                events.push_back("open " + c->Id());
            });
        merged = crates.OnCrateMerged().Subscribe(
            [this](const std::shared_ptr<IInventoryCrateController>& c) {
                events.push_back("merge " + c->Id());
            });
        // Listens to the inner inventory, not to the decorator, so an entry appears only when
        // something has really reached it.
        added = inner->ObserveAdd().Subscribe([this](const Items::InventoryItemEvent& e) {
            adds.push_back(e.item->UniqueId() + "@" + e.faucetOrSink);
        });
    }

    // Members are initialised in declaration order: the inventory and both controllers must come
    // before the decorator that is built from them.
    std::shared_ptr<Items::Inventory> inner = std::make_shared<Items::Inventory>();
    std::shared_ptr<FakeCrate> wood =
        std::make_shared<FakeCrate>("wood", "gold", std::vector<std::string>{"wood"});
    std::shared_ptr<FakeCrate> iron =
        std::make_shared<FakeCrate>("iron", "gems", std::vector<std::string>{});
    CrateInventoryDecorator crates{inner, {wood, iron}};
    std::vector<std::string> events;
    std::vector<std::string> adds;
    // Declared after the two lists so that the subscriptions are destroyed before the vectors
    // their callbacks write to.
    Platform::Rx::Disposable opened, merged, added;
};

// Three crates make one open and two merges. Rewards are fetched as the crates arrive, three calls
// in all, and claiming adds 3 times 10 gold without a further call.
TEST_F(CrateTest, CratesOfOneFaucetMergeAndAreClaimedTogether) {
    crates.Add(Crate("wood", 3), "quest");
    EXPECT_EQ(events, (std::vector<std::string>{"open wood", "merge wood", "merge wood"}));
    EXPECT_EQ(crates.ClaimableRewards().Count(), 3);
    EXPECT_EQ(wood->asked, 3);
    EXPECT_TRUE(adds.empty());
    crates.ClaimRewards();
    EXPECT_EQ(adds, (std::vector<std::string>{"gold@quest", "gold@quest", "gold@quest"}));
    EXPECT_EQ(inner->GetItemAmount("gold").Value(), BigDouble(30));
    EXPECT_EQ(crates.ClaimableRewards().Count(), 0);
    EXPECT_EQ(wood->asked, 3);
}

// Wood could merge into wood, but the faucets differ, so the second crate queues. The first claim
// pays "gold@B" and opens it, the second pays "gold@A", and a third finds nothing.
TEST_F(CrateTest, ACrateOfAnotherFaucetWaitsAndOpensWithItsOwnFaucet) {
    crates.Add(Crate("wood", 1), "B");
    crates.Add(Crate("wood", 1), "A");
    EXPECT_EQ(events, (std::vector<std::string>{"open wood"}));
    crates.ClaimRewards();
    EXPECT_EQ(events, (std::vector<std::string>{"open wood", "open wood"}));
    crates.ClaimRewards();
    EXPECT_EQ(adds, (std::vector<std::string>{"gold@B", "gold@A"}));
    crates.ClaimRewards();
    EXPECT_EQ(adds.size(), 2u);
}

// The faucets are equal here, but wood does not list iron, so both wood crates queue behind it.
TEST_F(CrateTest, QueuedCratesOpenOneByOne) {
    crates.Add(Crate("iron", 1), "");
    crates.Add(Crate("wood", 2), "");
    EXPECT_EQ(events, (std::vector<std::string>{"open iron"}));
    crates.ClaimRewards();
    // The two queued wood crates are not merged with each other.
    EXPECT_EQ(events, (std::vector<std::string>{"open iron", "open wood"}));
    EXPECT_EQ(crates.ClaimableRewards().Count(), 1);
}

struct CountCase {
    double amount;
    int crates;
};

class CrateCountTest : public CrateTest, public ::testing::WithParamInterface<CountCase> {};

// Crates are counted from 0 up while the number is below the amount: 2.5 gives 0, 1 and 2, so
// three crates, and 0.1 gives one. Zero and negative amounts give none, and a huge amount stops at
// MaxCratesPerAdd.
TEST_P(CrateCountTest, OneCratePerWholeNumberBelowTheAmount) {
    crates.Add(Crate("wood", GetParam().amount), "x");
    EXPECT_EQ(crates.ClaimableRewards().Count(), GetParam().crates);
    // Nothing reaches the inner inventory before a claim.
    EXPECT_TRUE(inner->Items().empty());
}

INSTANTIATE_TEST_SUITE_P(Amounts, CrateCountTest,
                         ::testing::Values(CountCase{2, 2}, CountCase{2.5, 3}, CountCase{0, 0},
                                           CountCase{-3, 0}, CountCase{0.1, 1},
                                           CountCase{1e12,
                                                     CrateInventoryDecorator::MaxCratesPerAdd}));

// Neither infinity nor NaN gives a usable count, so both are refused before a crate opens, which
// the zero count at the end confirms.
TEST_F(CrateTest, ANonFiniteAmountIsAnArgumentError) {
    const double values[] = {std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN()};
    for (const double amount : values) {
        EXPECT_THROW_MESSAGE(crates.Add(Crate("wood", amount), "x"), Platform::ArgumentException,
                             "The crate amount must be finite: wood-item");
    }
    EXPECT_EQ(crates.ClaimableRewards().Count(), 0);
}

TEST_F(CrateTest, OtherItemsGoStraightToTheDecoratedInventory) {
    crates.Add("coins", BigDouble(4), "shop");
    EXPECT_EQ(adds, (std::vector<std::string>{"coins@shop"}));
    EXPECT_FALSE(crates.TryRemove(*Crate("wood", 1), "x"));
    crates.Add(Crate("wood", 1), "x");
    // Clear empties the inner inventory only; the rewards of the opened crate stay claimable.
    crates.Clear();
    EXPECT_FALSE(inner->Contains("coins"));
    EXPECT_EQ(crates.ClaimableRewards().Count(), 1);
}

// The ids must be unique even when the rewards differ, since an item's type has to lead to one
// controller.
TEST(CrateInventoryDecoratorConstruction, TwoControllersWithOneIdAreRefused) {
    auto a = std::make_shared<FakeCrate>("wood", "gold", std::vector<std::string>{});
    auto b = std::make_shared<FakeCrate>("wood", "gems", std::vector<std::string>{});
    EXPECT_THROW_MESSAGE(CrateInventoryDecorator(std::make_shared<Items::Inventory>(), {a, b}),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: wood");
}

}  // namespace
}  // namespace Qor::InventoryCrates
