#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>

#include "platform/physics2d/Detail/CellTable.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Platform::Physics2D::Detail {
namespace {

// Inserts and erases at random against std::map, over a small key range so that probe chains
// collide, wrap around the table's end and get shifted back by erasures.
TEST(CellTable, AgreesWithAMapThroughInsertsAndErasures) {
    std::mt19937_64 random(99);
    CellTable table;
    std::map<std::uint64_t, std::uint32_t> model;
    for (int step = 0; step < 200000; ++step) {
        const std::uint64_t key = (random() % 400) * 0x100000001ull;  // spread over both halves
        const auto found = model.find(key);
        if (found == model.end()) {
            ASSERT_EQ(table.Find(key), CellTable::None);
            if (random() % 3 != 0) {
                const auto value = static_cast<std::uint32_t>(step);
                table.Insert(key, value);
                model.emplace(key, value);
            }
        } else {
            ASSERT_EQ(table.Find(key), found->second);
            if (random() % 2 == 0) {
                table.Erase(key);
                model.erase(found);
            }
        }
        ASSERT_EQ(table.Size(), model.size());
    }
    for (const auto& [key, value] : model) EXPECT_EQ(table.Find(key), value);
}

TEST(CellTable, FindsNothingWhenEmptyAndIgnoresErasingAbsentKeys) {
    CellTable table;
    EXPECT_EQ(table.Find(7), CellTable::None);
    table.Erase(7);
    table.Insert(7, 3);
    table.Erase(8);
    EXPECT_EQ(table.Find(7), 3u);
    EXPECT_EQ(table.Size(), 1u);
}

// A table reserved for a count holds that many keys without growing, and erasing keys never
// shrinks it, so keys that come and go within the count allocate nothing.
TEST(CellTable, HoldsAReservedCountWithoutGrowingAndNeverShrinks) {
    CellTable table;
    table.Reserve(300);
    const std::size_t capacity = table.Capacity();
    EXPECT_GE(capacity, 600u);
    const std::size_t before = Qor::Testing::AllocationCount();
    for (int round = 0; round < 3; ++round) {
        const std::uint64_t base = static_cast<std::uint64_t>(round) * 1000;
        for (std::uint64_t key = 0; key < 300; ++key)
            table.Insert(base + key, static_cast<std::uint32_t>(key));
        EXPECT_EQ(table.Find(base + 299), 299u);
        for (std::uint64_t key = 0; key < 300; ++key) table.Erase(base + key);
        EXPECT_EQ(table.Size(), 0u);
    }
    EXPECT_EQ(Qor::Testing::AllocationCount() - before, 0u);
    EXPECT_EQ(table.Capacity(), capacity);
    table.Reserve(100);  // less than it holds already: no change
    EXPECT_EQ(table.Capacity(), capacity);
}

}  // namespace
}  // namespace Qor::Platform::Physics2D::Detail
