/*
 * Checks the typed reads of a TableItem, a record whose columns each hold a list of cells. Item
 * builds a table from column lists and takes the whole of it as one record, so a test controls
 * every cell. From there the tests follow two paths: dotted column names are split into sub-rows,
 * and single cells or lists are converted to numbers, enumerations, items, vectors and images.
 * Failing conversions are run through one table of cases that compares both the kind of error and
 * its exact message.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/CSVParsing/Table.h"
#include "platform/core/Exceptions.h"
#include "tests/common/CSVParsing/TableTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Parsing {

namespace Testing {
// The namespace is part of what is tested: the failed list cast below expects the full name
// "Qor.Parsing.Testing.Element" in its message.
enum class Element : std::int32_t { Fire = 0, Ice = 1, Storm = 2 };
}  // namespace Testing

// Gives the getters the names to match. It stands outside the unnamed namespace because a
// specialization must be declared in a namespace that encloses its template, and before the first
// use that would instantiate it.
template <>
struct EnumNames<Testing::Element> {
    // The order follows the enumeration's values, so Names[2] is Storm, whose value is 2. A new
    // member needs its name at the matching position.
    static constexpr std::array<std::string_view, 3> Names{"Fire", "Ice", "Storm"};
};

namespace {

using Testing::Columns;
using Testing::Describe;
using Testing::Element;
using Strings = std::vector<std::string>;

TableItem Item(std::initializer_list<Testing::ColumnSpec> columns) {
    // The table is a temporary that ends with this statement, so the tests also depend on a record
    // staying readable after its table is gone.
    return Table(Columns(columns)).AsTableItem();
}

TEST(TableItem, BuildsSubRowsWithGapsFromTheNonEmptyCells) {
    // Sub-rows follow the row index. Row 0 has both cells, row 1 has none and row 2 has only an
    // id. Row 1 stays as an empty sub-row so that "gem" keeps index 2.
    const TableItem item = Item({{"Id", {"a", "", ""}},
                                 {"Reward.Id", {"gold", "", "gem"}},
                                 {"Reward.Amount", {"5", "", ""}}});
    EXPECT_EQ(Describe(item.GetSubRowCollection("reward")),
              (Strings{"id=gold|amount=5", "", "id=gem"}));
    EXPECT_EQ(Describe(item.GetSubRow("REWARD")), "id=gold|amount=5");
}

TEST(TableItem, KeepsAPrefixWhoseCellsAreAllEmptyWithoutRows) {
    // A known prefix without any filled cell differs from an unknown one: the collection is empty
    // and a single read fails on the index, while "bonus" fails on the key.
    const TableItem item = Item({{"Reward.Id", {"", ""}}, {"Reward.Amount", {"", ""}}});
    EXPECT_TRUE(item.GetSubRowCollection("reward").empty());
    EXPECT_THROW_MESSAGE(item.GetSubRow("reward"), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_THROW_MESSAGE(item.GetSubRow("bonus"), Platform::KeyNotFoundException,
                         "The given key 'bonus' was not present in the dictionary.");
    EXPECT_THROW_MESSAGE(item.GetSubRowCollection("bonus"), Platform::KeyNotFoundException,
                         "The given key 'bonus' was not present in the dictionary.");
}

// One column name, the prefix to ask for, and the sub-row expected when the column holds the
// single cell "v".
struct FieldCase {
    const char* column;
    const char* prefix;
    const char* row;
};

class TableItemSubRowNames : public ::testing::TestWithParam<FieldCase> {};

TEST_P(TableItemSubRowNames, TakeThePrefixBeforeTheFirstDot) {
    const TableItem item = Item({{GetParam().column, {"v"}}});
    EXPECT_EQ(Describe(item.GetSubRow(GetParam().prefix)), GetParam().row);
}

// The field name is what is left when each "prefix." is taken out of the lower-cased column name,
// not just the leading one. "a.ba.c" has the prefix "a"; without both "a." parts it leaves "b" and
// "c", so "bc". ".x" has an empty prefix and loses its dot. No name function is passed, so these
// tests are named by their index.
INSTANTIATE_TEST_SUITE_P(Names, TableItemSubRowNames,
                         ::testing::Values(FieldCase{"a.b", "a", "b=v"},
                                           FieldCase{"a.b.c", "a", "b.c=v"},
                                           FieldCase{"a.ba.c", "a", "bc=v"},
                                           FieldCase{"Level.Stats#0.Id", "level", "stats#0.id=v"},
                                           FieldCase{".x", "", "x=v"}));

TEST(TableItem, RefusesTwoColumnsThatFillOneFieldOfOneSubRow) {
    // "a.a.b" loses "a." twice and becomes "b", the same field as "a.b". The error comes while the
    // record is being made, before any getter is called.
    EXPECT_THROW_MESSAGE(Item({{"a.b", {"1"}}, {"a.a.b", {"2"}}}), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: b");
    // The same two columns are allowed when their filled cells are in different rows, since empty
    // cells do not take part in filling a sub-row.
    const TableItem apart = Item({{"a.b", {"1", ""}}, {"a.a.b", {"", "2"}}});
    EXPECT_EQ(Describe(apart.GetSubRowCollection("a")), (Strings{"b=1", "b=2"}));
}

TEST(TableItem, TellsWhichColumnsItHas) {
    // Three different states: a column with a filled cell after an empty one, a column with only
    // empty cells, and a column without cells. All three exist, but only the first counts as
    // non-empty.
    const TableItem item = Item({{"Full", {"", "x"}}, {"Blank", {"", ""}}, {"None", {}}});
    EXPECT_TRUE(item.ContainsKey("FULL"));
    EXPECT_TRUE(item.ContainsKey("none"));
    EXPECT_FALSE(item.ContainsKey("other"));
    EXPECT_TRUE(item.ContainsNonEmptyKey("Full"));
    EXPECT_FALSE(item.ContainsNonEmptyKey("blank"));
    EXPECT_FALSE(item.ContainsNonEmptyKey("none"));
    EXPECT_FALSE(item.ContainsNonEmptyKey("other"));
}

TEST(TableItem, ReadsATwoDimensionalVectorFromItsTwoColumns) {
    const TableItem item = Item({{"Offset.X", {"1.5"}}, {"Offset.Y", {"-2"}}});
    EXPECT_EQ(item.Get<Platform::Vector2>("Offset"), (Platform::Vector2{1.5f, -2.0f}));
    // The vector needs both columns. With only x present, the error names the missing "offset.y"
    // and not the name that was asked for.
    EXPECT_THROW_MESSAGE(Item({{"Offset.x", {"1"}}}).Get<Platform::Vector2>("offset"),
                         Platform::KeyNotFoundException,
                         "The given key 'offset.y' was not present in the dictionary.");
}

TEST(TableItem, ReadsEnumerationsByNameInAnyCaseOrByNumber) {
    // The cell is trimmed and matched without regard to case, and a number is taken as the
    // member's value.
    for (const char* cell : {"fire", "FIRE", "Fire", " Fire ", "0"})
        EXPECT_EQ(Item({{"E", {cell}}}).Get<Element>("e"), Element::Fire) << cell;
    EXPECT_EQ(Item({{"E", {"storm"}}}).Get<Element>("e"), Element::Storm);
    EXPECT_EQ(Item({{"E", {"1"}}}).Get<Element>("e"), Element::Ice);
    // The valid numbers are 0 to 2, so "3" and "-1" are refused instead of giving a value without
    // a name. Names joined by a comma are not combined. The message quotes the cell unchanged,
    // even when it is empty.
    for (const char* cell : {"Lava", "", "3", "-1", "Fire,Ice"})
        EXPECT_THROW_MESSAGE(Item({{"E", {cell}}}).Get<Element>("e"), Platform::ArgumentException,
                             "Requested value '" + std::string(cell) + "' was not found.");
}

TEST(TableItem, ReadsTheFirstCellEvenWhenItIsEmptyAndListsOnlyNonEmptyCells) {
    // Get looks at the first cell only, so "" is an answer for a string and a format error for an
    // int, although "2" follows. The collections skip the empty cells and give 2 and 3.
    const TableItem item = Item({{"Values", {"", "2", "", "3"}}, {"None", {}}});
    EXPECT_EQ(item.Get<std::string>("values"), "");
    EXPECT_THROW_MESSAGE(item.Get<int>("values"), Platform::FormatException,
                         "The input string '' was not in a correct format.");
    EXPECT_EQ(item.GetCollection<int>("values"), (std::vector<int>{2, 3}));
    EXPECT_EQ(item.TryGetCollection<int>("missing"), std::vector<int>{});
    EXPECT_EQ(item.TryGetCollection<float>("VALUES"), (std::vector<float>{2.0f, 3.0f}));
    // A column without cells fails on the index, a column that does not exist fails on the key.
    // Callers can tell the two apart by the error type.
    EXPECT_THROW_MESSAGE(item.Get<std::string>("none"), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
    EXPECT_THROW_MESSAGE(item.Get<std::string>("missing"), Platform::KeyNotFoundException,
                         "The given key 'missing' was not present in the dictionary.");
    EXPECT_THROW_MESSAGE(item.GetCollection<int>("missing"), Platform::KeyNotFoundException,
                         "The given key 'missing' was not present in the dictionary.");
}

TEST(TableItem, HasNoEnumerationCaseInItsLists) {
    const TableItem item = Item({{"E", {"Fire"}}});
    // Get turns the same cell into Element::Fire, but the list getter does not convert
    // enumerations and ends in a cast error.
    EXPECT_THROW_MESSAGE(item.GetCollection<Element>("e"), Platform::InvalidCastException,
                         "Invalid cast from 'System.String' to 'Qor.Parsing.Testing.Element'.");
}

TEST(TableItem, ReadsItemsAndItemCollections) {
    // A colon separates id and amount, and a cell without one means an amount of 1, as for "gem".
    // A comma separates the items of a collection, so "a:1,b:2" is one cell with two items.
    const TableItem item = Item({{"Reward", {"gold:5", "gem"}}, {"Cost", {"a:1,b:2"}}});
    const auto reward = item.Get<Items::SerializableInventoryItem>("reward");
    EXPECT_EQ(reward.UniqueId(), "gold");
    EXPECT_EQ(reward.Amount(), BigDouble(5));
    const auto rewards = item.GetCollection<Items::SerializableInventoryItem>("reward");
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1].UniqueId(), "gem");
    EXPECT_EQ(rewards[1].Amount(), BigDouble(1));
    const auto cost = item.Get<Items::SerializableInventoryItemCollection>("cost");
    ASSERT_EQ(cost.Items().size(), 2u);
    EXPECT_EQ(cost.Items()[1].UniqueId(), "b");
    EXPECT_EQ(cost.Items()[1].Amount(), BigDouble(2));
    // The list has one entry per filled cell, not per item: one cell gives one collection.
    EXPECT_EQ(item.GetCollection<Items::SerializableInventoryItemCollection>("cost").size(), 1u);
}

TEST(TableItem, ReadsAnImageAsNoImage) {
    const TableItem item = Item({{"Icon", {"icon_slash"}}, {"None", {}}});
    EXPECT_FALSE(item.Get<Platform::UI::Sprite>("icon").IsValid());
    // The cell is looked up even though its text yields no image, so a column without cells still
    // fails.
    EXPECT_THROW(item.Get<Platform::UI::Sprite>("none"), Platform::IndexOutOfRangeException);
}

// One typed read of one cell and the error it gives.
struct GetterErrorCase {
    const char* name;
    // A plain function pointer, so reads of different types can stand in one table of cases. Each
    // instance of Read fits it.
    std::string (*read)(const TableItem&);
    const char* cell;
    const char* kind;
    const char* message;
};

template <class T>
std::string Read(const TableItem& item) {
    (void)item.Get<T>("cell");
    // Reached only when the conversion succeeds. The text is not used, since the cases are about
    // the error alone.
    return {};
}

// The error kind's name and the message of what `read` throws for `cell`.
std::pair<std::string, std::string> ErrorOf(const GetterErrorCase& c) {
    const TableItem item = Item({{"Cell", {c.cell}}});
    // Handlers are tried from top to bottom, so the general Platform::Exception must stay last or
    // it would take the errors meant for the named kinds. "none" marks a read that did not throw,
    // which then fails the comparison with the expected kind.
    try {
        c.read(item);
    } catch (const Platform::OverflowException& e) {
        return {"overflow", e.what()};
    } catch (const Platform::FormatException& e) {
        return {"format", e.what()};
    } catch (const Platform::ArgumentException& e) {
        return {"argument", e.what()};
    } catch (const Platform::InvalidCastException& e) {
        return {"invalid cast", e.what()};
    } catch (const Platform::Exception& e) {
        return {"other", e.what()};
    }
    return {"none", ""};
}

class TableItemGetterErrors : public ::testing::TestWithParam<GetterErrorCase> {};

TEST_P(TableItemGetterErrors, SayWhatTheCellIsNot) {
    const auto [kind, message] = ErrorOf(GetParam());
    EXPECT_EQ(kind, GetParam().kind);
    EXPECT_EQ(message, GetParam().message);
}

// Text that is no number is a format error, while a number out of range is an overflow: 3000000000
// is above 2147483647, the largest Int32, and the Int64 case lies below about -9.22e18. A type
// without a conversion, such as char, ends in the cast error.
INSTANTIATE_TEST_SUITE_P(
    Cells, TableItemGetterErrors,
    ::testing::Values(
        GetterErrorCase{"BoolOfYes", Read<bool>, "yes", "format",
                        "String 'yes' was not recognized as a valid Boolean."},
        GetterErrorCase{"BoolOfEmpty", Read<bool>, "", "format",
                        "String '' was not recognized as a valid Boolean."},
        GetterErrorCase{"IntOfFraction", Read<int>, "1.5", "format",
                        "The input string '1.5' was not in a correct format."},
        GetterErrorCase{"IntOfWords", Read<int>, "ten", "format",
                        "The input string 'ten' was not in a correct format."},
        GetterErrorCase{"IntTooLarge", Read<int>, "3000000000", "overflow",
                        "Value was either too large or too small for an Int32."},
        GetterErrorCase{"LongTooLarge", Read<std::int64_t>, "-99999999999999999999", "overflow",
                        "Value was either too large or too small for an Int64."},
        GetterErrorCase{"FloatOfWords", Read<float>, "fast", "format",
                        "The input string 'fast' was not in a correct format."},
        GetterErrorCase{"FloatOfTwoPoints", Read<float>, "1.2.3", "format",
                        "The input string '1.2.3' was not in a correct format."},
        GetterErrorCase{"BigDoubleOfWords", Read<BigDouble>, "lots", "format",
                        "The input string 'lots' was not in a correct format."},
        GetterErrorCase{"BigDoubleOfEmpty", Read<BigDouble>, "", "format",
                        "The input string '' was not in a correct format."},
        GetterErrorCase{"ItemOfEmpty", Read<Items::SerializableInventoryItem>, "", "argument",
                        "Data string cannot be null or empty."},
        GetterErrorCase{"ItemOfTwoColons", Read<Items::SerializableInventoryItem>, "a:1:2",
                        "format", "Data string has too many parts separated by ':'."},
        GetterErrorCase{"CollectionOfEmpty", Read<Items::SerializableInventoryItemCollection>, "",
                        "argument", "Data string cannot be null or empty."},
        GetterErrorCase{"UnknownType", Read<char>, "x", "invalid cast",
                        "Invalid cast from 'System.String' to 'char'."},
        GetterErrorCase{"EnumOfNoMember", Read<Element>, "Mud", "argument",
                        "Requested value 'Mud' was not found."}),
    [](const auto& info) { return std::string(info.param.name); });

struct ValueCase {
    const char* cell;
    double value;
};

class TableItemNumbers : public ::testing::TestWithParam<ValueCase> {};

TEST_P(TableItemNumbers, ReadInvariantly) {
    const TableItem item = Item({{"Cell", {GetParam().cell}}});
    EXPECT_EQ(item.Get<double>("cell"), GetParam().value);
    // The expected double is narrowed in the same way, so the comparison stays exact for a cell
    // that a float cannot hold precisely.
    EXPECT_EQ(item.Get<float>("cell"), static_cast<float>(GetParam().value));
}

// Blanks around the number, a leading plus, a missing zero before the point, thousands commas and
// exponents are all accepted: " -2e3 " is -2 times 1000.
INSTANTIATE_TEST_SUITE_P(Cells, TableItemNumbers,
                         ::testing::Values(ValueCase{"1.5", 1.5}, ValueCase{" -2e3 ", -2000.0},
                                           ValueCase{"1,000.5", 1000.5}, ValueCase{"+7", 7.0},
                                           ValueCase{".25", 0.25}));

TEST(TableItem, ReadsBoolsAndIntegersInvariantly) {
    EXPECT_TRUE(Item({{"C", {" TRUE "}}}).Get<bool>("c"));
    EXPECT_FALSE(Item({{"C", {"false"}}}).Get<bool>("c"));
    EXPECT_EQ(Item({{"C", {" -42 "}}}).Get<int>("c"), -42);
    // 9000000000 is beyond the Int32 range, so this shows that the 64-bit read does not pass
    // through an int.
    EXPECT_EQ(Item({{"C", {"9000000000"}}}).Get<std::int64_t>("c"), 9000000000LL);
    // A string keeps its carriage return, while the integer read below treats it as white space
    // and drops it. Files with "\r\n" line ends therefore still give usable numbers in their last
    // column.
    EXPECT_EQ(Item({{"C", {"a carriage return\r"}}}).Get<std::string>("c"), "a carriage return\r");
    EXPECT_EQ(Item({{"C", {"12\r"}}}).Get<int>("c"), 12);
}

}  // namespace
}  // namespace Qor::Parsing
