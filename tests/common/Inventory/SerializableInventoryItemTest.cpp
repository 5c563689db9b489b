/*
 * Tests how text becomes inventory items, singly and as lists. One item's text splits into an id
 * and an optional amount; a list is first cut into entries, which then follow the same rules. The
 * parameterised tests reduce results to Entry values, a plain id and double, so that whole lists
 * compare at once, and separate tests pin the error types and messages. The last test builds
 * collections directly, without parsing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Items {
namespace {

using Platform::ArgumentException;
using Platform::FormatException;

struct Entry {
    std::string id;
    double amount;
};

std::vector<Entry> EntriesOf(const SerializableInventoryItemCollection& collection) {
    std::vector<Entry> entries;
    for (const SerializableInventoryItem& item : collection)
        entries.push_back({item.UniqueId(), item.Amount().ToDouble()});
    return entries;
}

// EXPECT_EQ needs this for Entry and for vectors of it. The amounts compare exactly, which suits
// cases such as 5 or 2500 that a double holds without rounding.
bool operator==(const Entry& a, const Entry& b) { return a.id == b.id && a.amount == b.amount; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Entry;
// otherwise a failed comparison would not print the readable id:amount form.
void PrintTo(const Entry& entry, std::ostream* out) { *out << entry.id << ':' << entry.amount; }

struct ItemCase {
    const char* text;
    char separator;
    Entry expected;
};

class ItemText : public ::testing::TestWithParam<ItemCase> {};

TEST_P(ItemText, GivesTheIdAndAmount) {
    const auto& c = GetParam();
    const SerializableInventoryItem item = SerializableInventoryItem::Parse(c.text, c.separator);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Entry{item.UniqueId(), item.Amount().ToDouble()}), c.expected) << c.text;
    // The text carries a single id, which serves as both the unique id and the type id.
    EXPECT_EQ(item.TypeId(), item.UniqueId());
}

// Without a separator the whole text is the id and the amount is 1, so "gold:7" split at '=' gives
// the id "gold:7". An empty id, as in ":5", is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemText,
    ::testing::Values(ItemCase{"gold:5", ':', {"gold", 5}}, ItemCase{"gold", ':', {"gold", 1}},
                      ItemCase{" gold:5", ':', {" gold", 5}},  // nothing is trimmed
                      ItemCase{"gold: 5 ", ':', {"gold", 5}},  // the number parse allows spaces
                      ItemCase{":5", ':', {"", 5}}, ItemCase{"a:1e3", ':', {"a", 1000}},
                      ItemCase{"gems:2.5E3", ':', {"gems", 2500}},
                      ItemCase{"gold=7", '=', {"gold", 7}},
                      ItemCase{"gold:7", '=', {"gold:7", 1}}));

// Written as try and catch because the parameter name is checked along with the message;
// ADD_FAILURE covers the path where nothing is thrown.
TEST(ItemText, RefusesEmptyTextAndExtraSeparators) {
    try {
        SerializableInventoryItem::Parse("");
        ADD_FAILURE() << "empty text accepted";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Data string cannot be null or empty.");
        EXPECT_EQ(error.ParamName(), "data");
    }
    EXPECT_THROW_MESSAGE(SerializableInventoryItem::Parse("gold:5:3"), FormatException,
                         "Data string has too many parts separated by ':'.");
    EXPECT_THROW_MESSAGE(SerializableInventoryItem::Parse("a;b;c", ';'), FormatException,
                         "Data string has too many parts separated by ';'.");
    // Three empty parts: the error is about their number, not about an empty amount, so the parts
    // are counted before the amount is read.
    EXPECT_THROW_MESSAGE(SerializableInventoryItem::Parse("::"), FormatException,
                         "Data string has too many parts separated by ':'.");
}

// The default of 1 holds only when the separator is absent. "gold:" has an empty second part,
// which goes to the number parse and fails there.
TEST(ItemText, PassesTheAmountErrorThrough) {
    EXPECT_THROW_MESSAGE(SerializableInventoryItem::Parse("gold:"), FormatException,
                         "The input string '' was not in a correct format.");
    EXPECT_THROW_MESSAGE(SerializableInventoryItem::Parse("gold:lots"), FormatException,
                         "The input string 'lots' was not in a correct format.");
}

struct ListCase {
    const char* text;
    std::vector<Entry> expected;
};

class ListText : public ::testing::TestWithParam<ListCase> {};

TEST_P(ListText, GivesTheItemsInTextOrder) {
    const auto& c = GetParam();
    const auto collection = SerializableInventoryItemCollection::Parse(c.text);
    EXPECT_EQ(EntriesOf(collection), c.expected) << c.text;
    EXPECT_EQ(collection.Items().size(), c.expected.size());
}

// Empty entries are dropped, so "," gives an empty collection, although an empty text is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListText,
    ::testing::Values(
        ListCase{"gold:5,gems:2", {{"gold", 5}, {"gems", 2}}},
        ListCase{"gold:5,,gems:2,", {{"gold", 5}, {"gems", 2}}}, ListCase{",", {}},
        ListCase{",,,", {}},
        ListCase{"soft-currency:100,gear-chest-keys:2",
                 {{"soft-currency", 100}, {"gear-chest-keys", 2}}},
        ListCase{"hard-currency", {{"hard-currency", 1}}},
        ListCase{" ", {{" ", 1}}},  // an entry of spaces is not empty
        // One id twice stays two entries, in order; totals are formed where they are used.
        ListCase{"gold:1,gold:2", {{"gold", 1}, {"gold", 2}}}));

// The separator within an item comes first, the one between items second.
TEST(ListText, UsesTheGivenSeparators) {
    EXPECT_EQ(EntriesOf(SerializableInventoryItemCollection::Parse("a=1;b=2", '=', ';')),
              (std::vector<Entry>{{"a", 1}, {"b", 2}}));
}

// A good entry does not rescue the text: "gold:5,gems:1:2" throws although its first entry parses.
TEST(ListText, FailsWholeOnAnyBadEntry) {
    try {
        SerializableInventoryItemCollection::Parse("");
        ADD_FAILURE() << "empty text accepted";
    } catch (const ArgumentException& error) {
        EXPECT_STREQ(error.what(), "Data string cannot be null or empty.");
        EXPECT_EQ(error.ParamName(), "data");
    }
    EXPECT_THROW_MESSAGE(SerializableInventoryItemCollection::Parse("gold:5,gems:1:2"),
                         FormatException, "Data string has too many parts separated by ':'.");
    EXPECT_THROW_MESSAGE(SerializableInventoryItemCollection::Parse("gold:x,gems:1"),
                         FormatException, "The input string 'x' was not in a correct format.");
}

TEST(Collection, KeepsTheGivenItems) {
    const SerializableInventoryItemCollection empty;
    EXPECT_TRUE(empty.Items().empty());
    const SerializableInventoryItemCollection collection(
        {SerializableInventoryItem("gold", BigDouble(3, 20)),
         SerializableInventoryItem("gems", 4)});
    // An assertion that stops the test, since the lines below index both items.
    ASSERT_EQ(collection.Items().size(), 2u);
    EXPECT_EQ(collection.Items()[0].UniqueId(), "gold");
    // Compared as a BigDouble, without the conversion to double that EntriesOf makes.
    EXPECT_EQ(collection.Items()[0].Amount(), BigDouble(3, 20));
    EXPECT_EQ(collection.Items()[1].TypeId(), "gems");
}

}  // namespace
}  // namespace Qor::Items
