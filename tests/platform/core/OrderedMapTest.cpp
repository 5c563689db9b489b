/*
 * Checks an insertion-ordered map from three sides: tables of scripted operations, focused tests
 * of errors, lookups, walks, copies and moves, and a long random run against a plain vector. In
 * the tables a script goes through RunScript into an empty map and comes back through Entries as
 * text, so a row states just the operations and the order they must leave. The same test then goes
 * from each index to its key and back, which catches a lookup structure that has drifted from the
 * entry order. The maps are local to each test, so the tests share no state and can run in any
 * order.
 */
#include "platform/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

using Map = OrderedMap<std::string, int>;

// "a=1 b=2" in iteration order.
std::string Entries(const Map& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        // The space goes in front of each entry but the first, so an empty map gives an empty text
        // and the expected strings need no trailing space.
        if (!text.empty()) text += ' ';
        text += key + "=" + std::to_string(value);
    }
    return text;
}

// Runs a script of operations separated by spaces:
//   +k=v Add   ?k=v TryAdd   =k=v Set   [k]=v operator[]   -k Remove   #i RemoveAt   ! Clear
void RunScript(Map& map, std::string_view script) {
    // Braces are needed: with parentheses this line would declare a function taking a std::string
    // named script. The stream splits on whitespace, so an empty script runs nothing and a key
    // cannot contain a space.
    std::istringstream words{std::string(script)};
    for (std::string word; words >> word;) {
        const char op = word[0];
        const std::string rest = word.substr(1);
        const auto equals = rest.find('=');
        // Without an equals sign find gives npos, and substr(0, npos) is the whole rest. So -b
        // yields the key b with value 0, #1 yields the key 1, and ! yields an empty key that is
        // not used.
        const std::string key = rest.substr(0, equals);
        const int value = equals == std::string::npos ? 0 : std::stoi(rest.substr(equals + 1));
        switch (op) {
            case '+':
                map.Add(key, value);
                break;
            case '?':
                map.TryAdd(key, value);
                break;
            case '=':
                map.Set(key, value);
                break;
            case '[':
                // For [a]=7 the key is still "a]" here, because only the opening bracket was taken
                // as the operation. Dropping the last character leaves a.
                map[key.substr(0, key.size() - 1)] = value;
                break;
            case '-':
                map.Remove(key);
                break;
            case '#':
                map.RemoveAt(static_cast<std::size_t>(std::stoi(key)));
                break;
            case '!':
                map.Clear();
                break;
            default:
                // FAIL returns from this function only, which is why it must return void. The
                // calling test goes on and compares whatever the map holds by then.
                FAIL() << "bad script word " << word;
        }
    }
}

// One row: the script to run on an empty map and the Entries text it must leave.
struct OrderCase {
    const char* script;
    const char* entries;
};

class OrderedMapOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(OrderedMapOrder, FollowsInsertion) {
    Map map;
    RunScript(map, GetParam().script);
    EXPECT_EQ(Entries(map), GetParam().entries);
    // Every key is still found at its place, and Count agrees.
    EXPECT_EQ(map.Keys().Count(), map.Count());
    // KeyAt goes from index to key and IndexOf back. After -b on a b c d, c must report 1 and d
    // must report 2; stale positions would pass the text comparison but fail here.
    for (std::size_t i = 0; i < map.Count(); ++i)
        EXPECT_EQ(map.IndexOf(map.KeyAt(i)), static_cast<std::ptrdiff_t>(i));
}

// In =b=9 the first equals sign is the operation and the second separates key from value. In the
// row with #1, index 1 is b, so a and c stay; Set then finds no b and appends it, giving a=1 c=3
// b=9.
INSTANTIATE_TEST_SUITE_P(
    Table, OrderedMapOrder,
    ::testing::Values(
        OrderCase{"", ""}, OrderCase{"+c=1 +a=2 +b=3", "c=1 a=2 b=3"},  // not sorted, not hashed
        OrderCase{"+a=1 +b=2 =a=3", "a=3 b=2"},                         // replacing keeps the place
        OrderCase{"+a=1 +b=2 [a]=7", "a=7 b=2"},
        OrderCase{"+a=1 ?a=5 ?b=2", "a=1 b=2"},  // TryAdd of a present key: no change
        OrderCase{"=z=1 [y]=2", "z=1 y=2"},      // Set and [] append new keys
        OrderCase{"+a=1 +b=2 +c=3 +d=4 -b", "a=1 c=3 d=4"},
        OrderCase{"+a=1 +b=2 +c=3 -a", "b=2 c=3"}, OrderCase{"+a=1 +b=2 +c=3 -c", "a=1 b=2"},
        OrderCase{"+a=1 +b=2 -x", "a=1 b=2"},       // removing a missing key
        OrderCase{"+a=1 +b=2 -a +a=5", "b=2 a=5"},  // back in at the end
        OrderCase{"+a=1 +b=2 +c=3 #1 =b=9", "a=1 c=3 b=9"},
        OrderCase{"+a=1 +b=2 -a -b +c=3", "c=3"}, OrderCase{"+a=1 +b=2 ! +b=3 +a=4", "b=3 a=4"}));

TEST(OrderedMap, AddOfAPresentKeyIsAnErrorAndChangesNothing) {
    Map map{{"a", 1}};
    EXPECT_THROW_MESSAGE(map.Add("a", 2), ArgumentException,
                         "An item with the same key has already been added. Key: a");
    // The old value still stands, so the refused Add neither overwrote the entry nor appended a
    // second one.
    EXPECT_EQ(Entries(map), "a=1");

    OrderedMap<int, int> numbers{{5, 1}};
    EXPECT_THROW_MESSAGE(numbers.Add(5, 2), ArgumentException,
                         "An item with the same key has already been added. Key: 5");
}

TEST(OrderedMap, AtOfAMissingKeyIsAKeyNotFoundError) {
    Map map{{"a", 1}};
    EXPECT_EQ(map.At("a"), 1);
    // At returns a reference into the map, so this assignment changes the stored value. The const
    // overload, picked by as_const below, has to see the 4.
    map.At("a") = 4;
    EXPECT_EQ(std::as_const(map).At(std::string("a")), 4);
    EXPECT_THROW_MESSAGE(map.At("zz"), KeyNotFoundException,
                         "The given key 'zz' was not present in the dictionary.");
    EXPECT_THROW_MESSAGE(std::as_const(map).At(std::string_view("q")), KeyNotFoundException,
                         "The given key 'q' was not present in the dictionary.");
    // An empty map and a negative key: the lookup must cope with having no entries, and the sign
    // must reach the message.
    OrderedMap<long, int> numbers;
    EXPECT_THROW_MESSAGE(numbers.At(-3), KeyNotFoundException,
                         "The given key '-3' was not present in the dictionary.");
}

// A key with equality but no way to be written as text, so the map has nothing to put into its
// messages.
struct Opaque {
    int id;
    bool operator==(const Opaque&) const = default;
};
// Passed to the map explicitly, since std::hash has no specialization for Opaque.
struct OpaqueHash {
    std::size_t operator()(const Opaque& o) const { return static_cast<std::size_t>(o.id); }
};

TEST(OrderedMap, KeysThatCannotBeWrittenAreLeftOutOfTheMessages) {
    OrderedMap<Opaque, int, OpaqueHash> map;
    map.Add(Opaque{1}, 1);
    EXPECT_THROW_MESSAGE(map.Add(Opaque{1}, 2), ArgumentException,
                         "An item with the same key has already been added.");
    EXPECT_THROW_MESSAGE(map.At(Opaque{2}), KeyNotFoundException,
                         "The given key was not present in the dictionary.");
}

TEST(OrderedMap, LooksUpStringKeysWithViews) {
    // The second key is built with its length of 5, because the literal alone would end at the NUL
    // and become nu.
    Map map{{"alpha", 1}, {std::string("nu\0ll", 5), 2}};
    const std::string buffer = "xalphax";
    // The view lies in the middle of xalphax and has no NUL behind it. A lookup that read on to
    // the terminator would see alphax and miss. The four-character view below, alph, must not
    // match either, as a prefix is not the key.
    const std::string_view alpha = std::string_view(buffer).substr(1, 5);
    EXPECT_TRUE(map.ContainsKey(alpha));
    EXPECT_FALSE(map.ContainsKey(std::string_view(buffer).substr(1, 4)));
    EXPECT_EQ(*map.Find(alpha), 1);
    EXPECT_EQ(map.Find(std::string_view("nu")),
              nullptr);  // the key holds a NUL: no C-string compare
    EXPECT_EQ(*map.Find(std::string_view("nu\0ll", 5)), 2);
    int value = 0;
    EXPECT_TRUE(map.TryGetValue("alpha", value));
    EXPECT_EQ(value, 1);
    // The -1 shows that a failed TryGetValue leaves its output argument alone; resetting it to a
    // default int would give 0.
    value = -1;
    EXPECT_FALSE(map.TryGetValue(std::string_view("beta"), value));
    EXPECT_EQ(value, -1);
    EXPECT_TRUE(map.Remove(alpha));
    EXPECT_FALSE(map.Remove(alpha));
    // What remains is the key with the NUL. The second Remove found nothing and did not lower the
    // count.
    EXPECT_EQ(map.Count(), 1u);
}

TEST(OrderedMap, IndexAccessOutOfRangeIsAnError) {
    Map map{{"a", 1}};
    EXPECT_EQ(map.EntryAt(0).first, "a");
    EXPECT_EQ(map.ValueAt(0), 1);
    const char* message =
        "Index was out of range. Must be non-negative and less than the size of the collection.";
    // With one entry, index 1 is the first invalid one, so these calls test the exact boundary.
    EXPECT_THROW_MESSAGE(map.EntryAt(1), ArgumentOutOfRangeException, message);
    EXPECT_THROW_MESSAGE(map.KeyAt(1), ArgumentOutOfRangeException, message);
    EXPECT_THROW_MESSAGE(map.RemoveAt(1), ArgumentOutOfRangeException, message);
    // A missing key is no error for IndexOf. It answers -1, which is why its other results are
    // compared as signed numbers.
    EXPECT_EQ(map.IndexOf("b"), -1);
}

TEST(OrderedMap, KeysAndValuesFollowTheOrder) {
    Map map{{"c", 3}, {"a", 1}, {"b", 2}};
    // The two iterators come from separate Keys() calls, so both calls must give views of the same
    // entries; iterators into two copies would not form a range.
    EXPECT_EQ(std::vector<std::string>(map.Keys().begin(), map.Keys().end()),
              (std::vector<std::string>{"c", "a", "b"}));
    // The values of a non-const map are mutable references, so the loop multiplies the stored
    // values, and the const view afterwards reads 30 10 20.
    for (int& value : map.Values()) value *= 10;
    const Map& read = map;
    EXPECT_EQ(std::vector<int>(read.Values().begin(), read.Values().end()),
              (std::vector<int>{30, 10, 20}));
    EXPECT_EQ(read.Values()[2], 20);
    EXPECT_EQ(map.Keys()[0], "c");
}

// A value of this type cannot be created first and filled in later, so Add and Set have to build
// an entry from the value they are given.
struct NoDefault {
    explicit NoDefault(int value) : value(value) {}
    int value;
};

TEST(OrderedMap, ValuesMayLackADefaultAndACopy) {
    OrderedMap<std::string, NoDefault> plain;
    plain.Add("a", NoDefault(1));
    plain.Set("a", NoDefault(2));
    plain.Set("b", NoDefault(3));
    EXPECT_EQ(plain.At("a").value, 2);
    EXPECT_EQ(plain.At("b").value, 3);

    // A unique_ptr cannot be copied, so this part compiles only if Add, TryAdd, Set and the move
    // of the whole map get by without copying a value.
    OrderedMap<std::string, std::unique_ptr<int>> owning;
    owning.Add("x", std::make_unique<int>(7));
    EXPECT_FALSE(owning.TryAdd("x", std::make_unique<int>(8)));
    owning.Set("x", std::make_unique<int>(9));
    EXPECT_EQ(*owning.At("x"), 9);
    OrderedMap<std::string, std::unique_ptr<int>> moved = std::move(owning);
    EXPECT_EQ(*moved.At("x"), 9);
}

// ---- changes during a walk

TEST(OrderedMap, ARangeForVisitsEntriesAddedDuringIt) {
    Map map{{"a", 1}, {"b", 2}};
    std::vector<std::string> visited;
    // A range-for calls end() once, before the first pass. Added entries are visited all the same,
    // so that end cannot be a position fixed at the initial count of 2.
    for (auto& [key, value] : map) {
        visited.push_back(key);
        // The length test stops the growth: a and b add a+ and b+, these add a++ and b++, and keys
        // of three characters add nothing, which makes six visits.
        if (key.size() < 3) map.TryAdd(key + "+", value);
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "a+", "b+", "a++", "b++"}));
    EXPECT_EQ(Entries(map), "a=1 b=2 a+=1 b+=2 a++=1 b++=2");
}

TEST(OrderedMap, AnIndexWalkVisitsEntriesAddedDuringIt) {
    Map map{{"a", 1}};
    std::vector<int> visited;
    // Count() is read before each pass, so it takes in what the last pass added. Value 1 adds
    // k0=2, that adds k1=3, that adds k2=4, and 4 adds nothing.
    for (std::size_t i = 0; i < map.Count(); ++i) {
        visited.push_back(map.ValueAt(i));
        if (map.ValueAt(i) < 4) map.Add("k" + std::to_string(i), map.ValueAt(i) + 1);
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4}));
}

TEST(OrderedMap, AnIndexWalkRemovesWhileKeepingTheRestInOrder) {
    Map map;
    for (int i = 0; i < 10; ++i) map.Add(std::string(1, static_cast<char>('a' + i)), i);
    // The index moves on only when nothing was removed, because RemoveAt brings the next entry to
    // index i and an increment would skip it. The values 0, 3, 6 and 9 go, that is a, d, g and j.
    for (std::size_t i = 0; i < map.Count();)
        if (map.ValueAt(i) % 3 == 0)
            map.RemoveAt(i);
        else
            ++i;
    EXPECT_EQ(Entries(map), "b=1 c=2 e=4 f=5 h=7 i=8");
    // h has moved from index 7 to 4, and the lookup by key must have followed it.
    EXPECT_EQ(map.At("h"), 7);
}

TEST(OrderedMap, RemovingDuringARangeForSkipsTheNextEntryButStaysInBounds) {
    Map map{{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}};
    std::vector<std::string> visited;
    // The walk behaves like a position. Removing b at position 1 moves c there, and the step to 2
    // lands on d, so c is skipped. Removing a at d leaves two entries while the walk steps to 3,
    // so it must also stop when it is past the end, not just exactly at it.
    for (const auto& entry : map) {
        const std::string key = entry.first;  // the entry dies with the removal below
        visited.push_back(key);
        if (key == "b") map.Remove("b");
        if (key == "d") map.Remove("a");  // behind the walk, which then ends: "d" moved to the end
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"a", "b", "d"}));
    EXPECT_EQ(Entries(map), "c=3 d=4");
}

TEST(OrderedMap, ClearDuringAWalkEndsIt) {
    Map map{{"a", 1}, {"b", 2}, {"c", 3}};
    int visits = 0;
    for (auto it = map.begin(); it != map.end(); ++it) {
        ++visits;
        // The walk stands on the first entry when the map empties and is stepped once more, beyond
        // an end that is now at the start. It must stop there after one visit.
        map.Clear();
    }
    EXPECT_EQ(visits, 1);
    EXPECT_TRUE(map.IsEmpty());
}

TEST(OrderedMap, ReferencesToEntriesSurviveGrowth) {
    Map map{{"first", 1}};
    int& first = map.At("first");
    const std::string& key = map.KeyAt(0);
    // A thousand additions would make a plain vector of entries move its contents and leave first
    // and key dangling. The map has to grow without moving entries in memory.
    for (int i = 0; i < 1000; ++i) map.Add("key-" + std::to_string(i), i);
    first = 42;
    EXPECT_EQ(map.At("first"), 42);
    EXPECT_EQ(key, "first");
    map.Remove("key-0");  // removing another entry does not move it either
    // Addresses are compared here, since an equal value would not prove that the entry stayed in
    // place.
    EXPECT_EQ(&map.At("first"), &first);
}

// ---- copies, moves, equality

TEST(OrderedMap, CopiesAreDeepAndMovesEmptyTheSource) {
    Map map{{"b", 2}, {"a", 1}};
    Map copy = map;
    copy.At("a") = 10;
    copy.Add("c", 3);
    EXPECT_EQ(Entries(map), "b=2 a=1");
    EXPECT_EQ(Entries(copy), "b=2 a=10 c=3");
    EXPECT_NE(copy, map);

    Map moved = std::move(copy);
    EXPECT_EQ(Entries(moved), "b=2 a=10 c=3");
    EXPECT_TRUE(copy.IsEmpty());  // NOLINT: the moved-from map is documented as empty
    copy.Add("z", 1);             // and usable
    EXPECT_EQ(copy.At("z"), 1);

    // Assignment has to replace what copy holds at this point, z=1, and not merge the two maps.
    copy = map;
    EXPECT_EQ(copy, map);
    EXPECT_NE(map, (Map{{"a", 1}, {"b", 2}}));  // same entries, other order
}

TEST(OrderedMap, AnInitializerListWithARepeatedKeyIsAnError) {
    // The parentheses around the map keep the commas inside its braces from splitting the macro's
    // arguments.
    EXPECT_THROW_MESSAGE((Map{{"a", 1}, {"a", 2}}), ArgumentException,
                         "An item with the same key has already been added. Key: a");
}

// ---- the index under heavy collisions, against a plain list

struct Colliding {
    // The keys 0 to 199 share four hash values, fifty keys to each, so lookups and removals
    // constantly have to tell apart keys with equal hashes.
    std::size_t operator()(int key) const { return static_cast<std::size_t>(key % 4); }
};

TEST(OrderedMap, MatchesAPlainListUnderRandomChanges) {
    OrderedMap<int, int, Colliding> map;
    // Gets the same changes as map but uses the default hash, so a failure in just one of the two
    // points to collision handling.
    OrderedMap<int, int> spread;
    std::vector<std::pair<int, int>> model;
    // The fixed seed gives the same sequence of keys and operations on each run, so a failure can
    // be repeated.
    std::mt19937 random(12345);
    for (int step = 0; step < 20'000; ++step) {
        const int key = static_cast<int>(random() % 200);
        const auto found =
            std::find_if(model.begin(), model.end(), [&](const auto& e) { return e.first == key; });
        // Two outcomes of four set a key and one removes it, so the map stays well filled while
        // entries keep coming and going.
        switch (random() % 4) {
            case 0:
            case 1:
                if (found == model.end())
                    model.emplace_back(key, step);
                else
                    found->second = step;
                map.Set(key, step);
                spread.Set(key, step);
                break;
            case 2:
                // Erasing from the vector closes the gap and keeps the order, which is the
                // behavior the map must match.
                if (found != model.end()) model.erase(found);
                ASSERT_EQ(map.Remove(key), spread.Remove(key));
                break;
            default:
                ASSERT_EQ(map.ContainsKey(key), found != model.end());
                ASSERT_EQ(spread.ContainsKey(key), found != model.end());
        }
        // Comparing all entries at each step would be slow, so it happens every 500 steps and once
        // more after the last one.
        if (step % 500 == 0 || step == 19'999) {
            ASSERT_EQ(map.Count(), model.size());
            for (std::size_t i = 0; i < model.size(); ++i) {
                ASSERT_EQ(map.EntryAt(i).first, model[i].first) << "step " << step;
                ASSERT_EQ(map.EntryAt(i).second, model[i].second);
                ASSERT_EQ(map.IndexOf(model[i].first), static_cast<std::ptrdiff_t>(i));
                ASSERT_EQ(spread.IndexOf(model[i].first), static_cast<std::ptrdiff_t>(i));
            }
        }
    }
}

}  // namespace
}  // namespace Qor::Platform
