/*
 * Runs the insertion-order checks on a collection of unique items. Scripts go through RunScript
 * into an empty set and come back through Items as text, then each index is checked against
 * IndexOf. Separate tests cover what Add returns, a walk that grows the set, range errors,
 * equality and moves. A repeated item is refused quietly and keeps its first place, and several
 * expected results depend on that.
 */
#include "platform/core/OrderedSet.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

using Set = OrderedSet<std::string>;

std::string Items(const Set& set) {
    std::string text;
    for (const std::string& item : set) {
        if (!text.empty()) text += ' ';
        text += item;
    }
    return text;
}

// "+x" Add, "-x" Remove, "#i" RemoveAt, "!" Clear, separated by spaces.
void RunScript(Set& set, std::string_view script) {
    std::istringstream words{std::string(script)};
    for (std::string word; words >> word;) {
        // The extraction skips whitespace and ends the loop when nothing is left, so word has at
        // least one character here. For ! the rest is empty and unused.
        const std::string rest = word.substr(1);
        switch (word[0]) {
            case '+':
                set.Add(rest);
                break;
            case '-':
                set.Remove(rest);
                break;
            case '#':
                set.RemoveAt(static_cast<std::size_t>(std::stoi(rest)));
                break;
            case '!':
                set.Clear();
                break;
            default:
                FAIL() << "bad script word " << word;
        }
    }
}

struct OrderCase {
    const char* script;
    const char* items;
};

class OrderedSetOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedSetOrder, FollowsInsertion) {
    Set set;
    RunScript(set, GetParam().script);
    EXPECT_EQ(Items(set), GetParam().items);
    // From index to item and back: after -b on a b c d, c must report 1 instead of its old 2.
    for (std::size_t i = 0; i < set.Count(); ++i)
        EXPECT_EQ(set.IndexOf(set[i]), static_cast<std::ptrdiff_t>(i));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrderedSetOrder,
    ::testing::Values(OrderCase{"+c +a +b", "c a b"},
                      OrderCase{"+a +b +a", "a b"},  // a repeat keeps its place
                      OrderCase{"+a +b +c +d -b", "a c d"}, OrderCase{"+a +b -a +a", "b a"},
                      OrderCase{"+a +b +c #0", "b c"}, OrderCase{"+a -x", "a"},
                      OrderCase{"+a +b ! +b", "b"}));

TEST(OrderedSet, AddReportsWhetherTheItemWasNew) {
    Set set;
    EXPECT_TRUE(set.Add("a"));
    EXPECT_FALSE(set.Add("a"));
    EXPECT_TRUE(set.Contains(std::string_view("a")));
    EXPECT_FALSE(set.Contains("b"));
    // The refused second Add did not count.
    EXPECT_EQ(set.Count(), 1u);
}

TEST(OrderedSet, AddingDuringAWalkVisitsTheNewItems) {
    OrderedSet<int> set{1, 2};
    std::vector<int> visited;
    for (int item : set) {
        visited.push_back(item);
        // 1 adds 4, 2 adds 8 and 4 adds 16, while 8 and 16 fail the test, so the growth ends after
        // five visits. The new items are reached although a range-for asks for end() only once.
        if (item < 8) set.Add(item * 4);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 4, 8, 16}));
    EXPECT_EQ(set.Count(), 5u);
}

TEST(OrderedSet, IndexAccessOutOfRangeIsAnError) {
    Set set{"a"};
    EXPECT_EQ(set.At(0), "a");
    EXPECT_THROW_MESSAGE(
        set.At(1), ArgumentOutOfRangeException,
        "Index was out of range. Must be non-negative and less than the size of the collection.");
    EXPECT_EQ(set.IndexOf("zz"), -1);
}

TEST(OrderedSet, EqualityFollowsOrder) {
    // A repeat in the list is dropped, unlike in OrderedMap, where a repeated key throws. Both
    // sides therefore hold a b.
    EXPECT_EQ((Set{"a", "b"}), (Set{"a", "b", "a"}));
    EXPECT_NE((Set{"a", "b"}), (Set{"b", "a"}));
    Set moved = Set{"x"};
    // source takes over x, and moved must end up empty but still accept a new item.
    Set source = std::move(moved);
    EXPECT_EQ(Items(source), "x");
    EXPECT_TRUE(moved.IsEmpty());  // NOLINT: the moved-from set is empty
    EXPECT_TRUE(moved.Add("y"));
}

}  // namespace
}  // namespace Qor::Platform
