/*
 * Drives a weighted pool with scripted random values so that a draw has one known result. A draw
 * subtracts the weights in order from the random value and takes the entry that brings it to zero
 * or below, so scripted values are in units of weight, from 0 to the total, and not fractions of
 * one. The pool mixes single items with shared sequences, which it reads at the time of the draw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/WeightedPools/WeightedItemPool.h"
#include "platform/core/Exceptions.h"
#include "platform/services/ScriptedRandom.h"
#include "tests/support/Assertions.h"

namespace Qor::WeightedPools {
namespace {

using Platform::Services::ScriptedRandom;
using Item = WeightedItem<std::string>;

// Test and pool share one random source, so a value enqueued here is what the next draw receives.
// It must be declared before the pool, whose initialiser uses it.
struct PoolTest : ::testing::Test {
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
    WeightedItemPool<std::string> pool{random};

    std::string DrawWith(float r) {
        random->Enqueue(r);
        return pool.Draw();
    }
};

// The value is a distance along the summed weights, here 0 to 4.
struct DrawCase {
    float r;
    const char* drawn;
};

class WeightedItemPoolDraws : public PoolTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(WeightedItemPoolDraws, TakeTheFirstEntryThatBringsTheRandomValueToZero) {
    pool.Add(Item("A", 1.0f));
    pool.Add(Item("B", 3.0f));
    EXPECT_EQ(DrawWith(GetParam().r), GetParam().drawn);
}

// 1.0 - 1 is exactly 0 and stops at A, while 1.001 - 1 leaves 0.001 and moves on to B. The top of
// the range, 4 - 1 - 3 = 0, still finds B.
INSTANTIATE_TEST_SUITE_P(AOneBThree, WeightedItemPoolDraws,
                         ::testing::Values(DrawCase{0.0f, "A"}, DrawCase{0.5f, "A"},
                                           DrawCase{1.0f, "A"}, DrawCase{1.001f, "B"},
                                           DrawCase{4.0f, "B"}));

// A random value of 0 is already used up at the first entry, since 0 - 0 = 0. A total weight of
// zero is therefore no failure: the first item is drawn.
TEST_F(PoolTest, DrawsTheFirstEntryForZeroEvenWhenItWeighsNothing) {
    pool.Add(Item("none", 0.0f));
    pool.Add(Item("some", 2.0f));
    EXPECT_EQ(DrawWith(0.0f), "none");
    pool.Clear();
    pool.Add(Item("x", 0.0f));
    pool.Add(Item("y", 0.0f));
    EXPECT_EQ(DrawWith(0.0f), "x");
}

TEST_F(PoolTest, DrawsFromASequenceAsItsOwnerChangedIt) {
    auto sequence = std::make_shared<std::vector<Item>>(std::vector<Item>{Item("C", 1.0f)});
    pool.Add(Item("A", 1.0f));
    pool.Add(sequence);
    // Added after the pool received the sequence, yet it counts, because the pool keeps the shared
    // object and not a snapshot. The total is now 4: 3.5 - 1 - 1 - 2 goes below zero at D, and 1.5
    // - 1 - 1 does so at C.
    sequence->push_back(Item("D", 2.0f));
    EXPECT_EQ(DrawWith(3.5f), "D");
    EXPECT_EQ(DrawWith(1.5f), "C");
}

// Sequences are compared by identity: one with equal contents in another object leaves the pool as
// it was.
TEST_F(PoolTest, RemovesOnlyTheSameSequenceObject) {
    const std::vector<Item> items{Item("C", 1.0f)};
    auto sequence = std::make_shared<const std::vector<Item>>(items);
    pool.Add(sequence);
    pool.Remove(std::make_shared<const std::vector<Item>>(items));
    EXPECT_EQ(pool.GetItems().size(), 1u);
    pool.Remove(sequence);
    EXPECT_TRUE(pool.GetItems().empty());
}

// Item and weight must both be equal for a removal; a mismatch is ignored without an error.
TEST_F(PoolTest, RemovesAnItemOnlyWithItsWeight) {
    pool.Add(Item("A", 1.0f));
    pool.Remove(Item("A", 2.0f));
    EXPECT_EQ(pool.GetItems().size(), 1u);
    pool.Remove(Item("A", 1.0f));
    EXPECT_TRUE(pool.GetItems().empty());
}

// Nothing is enqueued, so an empty pool has to report its own error. Clear must drop sequences as
// well as single items, or the second draw would still find C.
TEST_F(PoolTest, FailsToDrawWhenEmptyOrCleared) {
    EXPECT_THROW_MESSAGE(pool.Draw(), Platform::InvalidOperationException,
                         "WeightedItemPool.Draw() failed to draw an item.");
    pool.Add(Item("A", 1.0f));
    pool.Add(std::make_shared<const std::vector<Item>>(std::vector<Item>{Item("C", 1.0f)}));
    pool.Clear();
    EXPECT_THROW_MESSAGE(pool.Draw(), Platform::InvalidOperationException,
                         "WeightedItemPool.Draw() failed to draw an item.");
    EXPECT_EQ(random->Remaining(), 0u);
}

// B is added after the sequence but listed before C, so the order of adding counts only within
// single items.
TEST_F(PoolTest, GivesItsSingleItemsThenItsSequencesItems) {
    pool.Add(Item("A", 1.0f));
    pool.Add(std::make_shared<const std::vector<Item>>(std::vector<Item>{Item("C", 5.0f)}));
    pool.Add(Item("B", 2.0f));
    const auto items = pool.GetItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0], Item("A", 1.0f));
    EXPECT_EQ(items[1], Item("B", 2.0f));
    EXPECT_EQ(items[2], Item("C", 5.0f));
}

TEST_F(PoolTest, DrawsOtherItemTypesThroughTheSameCore) {
    WeightedItemPool<int> numbers(random);
    numbers.Add(WeightedItem<int>(7, 0.25f));
    numbers.Add(WeightedItem<int>(9, 0.75f));
    // 0.5 - 0.25 leaves 0.25, which the weight 0.75 of the second number uses up.
    random->Enqueue(0.5f);
    EXPECT_EQ(numbers.Draw(), 9);
}

}  // namespace
}  // namespace Qor::WeightedPools
