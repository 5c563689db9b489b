/*
 * Checks how a Table splits its columns into records and rows and converts them to typed lists.
 * Table names are lower-cased when the table is made, and the getters lower-case what they are
 * asked for, so the spelling in a request does not matter. GetTableItems starts a record at each
 * non-empty key cell and keeps the following rows with it, while GetRowsByKey makes each row an
 * entry of its own. Both keep their result for later calls, and several tests compare addresses to
 * prove that lists and results are shared and not copied.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/CSVParsing/Table.h"
#include "platform/core/Exceptions.h"
#include "tests/common/CSVParsing/TableTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Parsing {
namespace {

using Testing::CellsOf;
using Testing::Columns;
using Testing::Describe;
using Strings = std::vector<std::string>;

TEST(Table, LowerCasesItsColumnNamesAndSharesTheLists) {
    const TableData data = Columns({{"Id", {"1"}}, {"Stage.Index", {"2"}}});
    const Table table(data);
    EXPECT_EQ(table.Data().KeyAt(0), "id");
    EXPECT_EQ(table.Data().KeyAt(1), "stage.index");
    // Equal addresses show that the table holds the very same cell list as the source data, under
    // a new name.
    EXPECT_EQ(table.Data().ValueAt(0).get(), data.ValueAt(0).get());
}

TEST(Table, RefusesTwoNamesThatAreEqualAfterLowerCasing) {
    // The clash is found in the constructor, from the names alone: neither column has any cells.
    EXPECT_THROW_MESSAGE(Table(Columns({{"Id", {}}, {"ID", {}}})), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: id");
}

// One key column and one value column, which may differ in length, and the records they should
// form.
struct GroupingCase {
    const char* name;
    Strings keys;
    Strings values;
    // "key:cell,cell" per record, in order.
    Strings records;
};

class TableGrouping : public ::testing::TestWithParam<GroupingCase> {};

TEST_P(TableGrouping, GroupsRowsFromEachNonEmptyKeyCell) {
    const GroupingCase& c = GetParam();
    const Table table(Columns({{"Key", c.keys}, {"Value", c.values}}));
    Strings records;
    for (const auto& [key, item] : table.GetTableItems("Key")) {
        std::string text = key + ":";
        // The record's raw cells with the empty ones kept, unlike GetCollection, so the expected
        // text shows exactly which rows the record covers.
        const Strings cells = CellsOf(item, "value");
        for (std::size_t i = 0; i < cells.size(); ++i) text += (i ? "," : "") + cells[i];
        records.push_back(text);
        // The getters read the same cells as the record's lists.
        Strings nonEmpty;
        for (const std::string& cell : cells)
            if (!cell.empty()) nonEmpty.push_back(cell);
        EXPECT_EQ(item.GetCollection<std::string>("VALUE"), nonEmpty) << key;
        EXPECT_EQ(item.ContainsNonEmptyKey("value"), !nonEmpty.empty()) << key;
        // A record may start below the end of a short column. It then has no cell to give, and a
        // single read must fail on the index.
        if (cells.empty())
            EXPECT_THROW(item.Get<std::string>("value"), Platform::IndexOutOfRangeException);
        else
            EXPECT_EQ(item.Get<std::string>("value"), cells.front()) << key;
    }
    EXPECT_EQ(records, c.records);
}

// In the first case the keys are "", k1, "", "", k2, "". The first record also takes the empty
// rows before it, so k1 covers rows 0 to 3 and k2 covers 4 and 5. In the short column case the
// records cover rows 0-1, 2-3 and 4, but there are only three values, so a gets two, b one and c
// none. A blank is not empty and starts a record.
INSTANTIATE_TEST_SUITE_P(
    Records, TableGrouping,
    ::testing::Values(GroupingCase{"LeadingEmptyKeysJoinTheFirstRecord",
                                   {"", "k1", "", "", "k2", ""},
                                   {"0", "1", "2", "3", "4", "5"},
                                   {"k1:0,1,2,3", "k2:4,5"}},
                      GroupingCase{"OnlyEmptyKeysGiveNoRecords", {"", ""}, {"a", "b"}, {}},
                      GroupingCase{"NoRowsGiveNoRecords", {}, {}, {}},
                      GroupingCase{"ABlankIsAKey", {" ", ""}, {"a", "b"}, {" :a,b"}},
                      GroupingCase{"KeysKeepTheirText", {"Ab", "aB"}, {"1", "2"}, {"Ab:1", "aB:2"}},
                      GroupingCase{"AShortColumnGivesWhatItHas",
                                   {"a", "", "b", "", "c"},
                                   {"1", "2", "3"},
                                   {"a:1,2", "b:3", "c:"}},
                      GroupingCase{"ALongerColumnIsCutAtTheKeys", {"a"}, {"1", "2"}, {"a:1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Table, GivesEveryRecordEveryColumn) {
    const Table table(Columns({{"Id", {"a", "b"}}, {"Late", {"x"}}}));
    const auto& items = table.GetTableItems("id");
    ASSERT_EQ(items.Count(), 2u);
    // Record "b" starts at row 1, past the single cell of "late". The column is still there with
    // an empty list, so a read finds the name and the record counts two columns.
    EXPECT_EQ(CellsOf(items.At("b"), "late"), Strings{});
    EXPECT_EQ(CellsOf(items.At("a"), "late"), Strings{"x"});
    EXPECT_EQ(items.At("b").RawData().Count(), 2u);
}

TEST(Table, LetsARecordOutliveItsTable) {
    // Declared outside the inner block so that the copy lives on after the table, and the cache it
    // came from, are destroyed.
    std::optional<TableItem> second;
    {
        const Table table(Columns({{"Id", {"a", "b", ""}}, {"Reward.Id", {"x", "gold", "gem"}}}));
        second = table.GetTableItems("Id").At("b");
    }
    EXPECT_EQ(second->GetCollection<std::string>("reward.id"), (Strings{"gold", "gem"}));
    EXPECT_EQ(Describe(second->GetSubRowCollection("reward")), (Strings{"id=gold", "id=gem"}));
    EXPECT_EQ(CellsOf(*second, "id"), (Strings{"b", ""}));
    // Repeated calls give the same object, so a reference taken from RawData stays meaningful
    // across calls.
    EXPECT_EQ(&second->RawData(), &second->RawData());
}

TEST(Table, CachesTheRecordsOfEachKeyColumn) {
    const Table table(Columns({{"Id", {"a"}}}));
    // The cache is keyed by the lower-cased name, so two spellings of one column share one result
    // instead of grouping twice.
    EXPECT_EQ(&table.GetTableItems("ID"), &table.GetTableItems("id"));
    EXPECT_EQ(&table.GetRowsByKey("ID"), &table.GetRowsByKey("Id"));
}

TEST(Table, RefusesARepeatedKeyAndCachesNothing) {
    const Table table(Columns({{"Id", {"a", "", "a"}}}));
    EXPECT_THROW_MESSAGE(table.GetTableItems("Id"), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: a");
    // The second call must fail like the first. If a partly filled result stayed in the cache,
    // this call would return it without the error.
    EXPECT_THROW(table.GetTableItems("Id"), Platform::ArgumentException);
    EXPECT_THROW_MESSAGE(table.GetRowsByKey("Id"), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: a");
}

TEST(Table, NamesAMissingKeyColumn) {
    const Table table(Columns({{"Id", {"a"}}}));
    // The message holds the lower-cased name that was looked up, not the spelling of the caller.
    EXPECT_THROW_MESSAGE(table.GetTableItems("Key"), Platform::KeyNotFoundException,
                         "The given key 'key' was not present in the dictionary.");
    EXPECT_THROW_MESSAGE(table.GetRowsByKey("Key"), Platform::KeyNotFoundException,
                         "The given key 'key' was not present in the dictionary.");
}

TEST(Table, NamesRowsByAColumnAndLeavesOutShortColumns) {
    // Row 1 has an empty name, which is a valid key here, though it would not start a record in
    // GetTableItems. Value has no cell at row 1, so that row leaves the field out instead of
    // giving it an empty text.
    const Table table(Columns({{"Name", {"first", ""}}, {"Value", {"1"}}}));
    const auto& rows = table.GetRowsByKey("NAME");
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(Describe(rows.At("first")), "name=first|value=1");
    EXPECT_EQ(Describe(rows.At("")), "name=");
}

TEST(Table, RegroupsARecordsOwnRowsThroughToTable) {
    // All three rows belong to hero. Grouping them again by their own index column gives level 1
    // the rows 0 and 1, as the index of row 1 is empty, and level 2 the row 2.
    const Table table(Columns({{"Id", {"hero", "", ""}},
                               {"Level.Index", {"1", "", "2"}},
                               {"Level.Value", {"a", "b", "c"}}}));
    const TableItem& hero = table.GetTableItems("Id").At("hero");
    const Table levels = hero.ToTable();
    // The new table shares the record's cell lists, so going down a level copies no cells.
    EXPECT_EQ(levels.Data().ValueAt(0).get(), hero.RawData().ValueAt(0).get());
    // A reference into the cache of levels, which is why that table is kept in a variable and not
    // used as a temporary.
    const auto& byIndex = levels.GetTableItems("Level.Index");
    ASSERT_EQ(byIndex.Count(), 2u);
    EXPECT_EQ(CellsOf(byIndex.At("1"), "level.value"), (Strings{"a", "b"}));
    EXPECT_EQ(CellsOf(byIndex.At("2"), "level.value"), (Strings{"c"}));
}

TEST(Table, IsOneRecordAsATableItem) {
    const Table table(Columns({{"Id", {"a", "b"}}}));
    const TableItem item = table.AsTableItem();
    // Taking the whole table as one record needs no cutting, so the list itself is shared.
    EXPECT_EQ(item.RawData().ValueAt(0).get(), table.Data().ValueAt(0).get());
    EXPECT_EQ(item.GetCollection<std::string>("id"), (Strings{"a", "b"}));
}

TEST(Table, ConvertsColumns) {
    // Empty cells are skipped by default, so the Count column becomes 5 and 6, and the variants
    // with a first value put 0 or 9 in front. With false the empty cell is kept, which suits
    // strings but makes the int conversion fail.
    const Table table(Columns({{"Count", {"5", "", "6"}}, {"Big", {"1e400"}}}));
    const auto column = table.GetColumn<int>("COUNT");
    EXPECT_EQ(column.Key(), "count");
    EXPECT_EQ(column.Values(), (std::vector<int>{5, 6}));
    EXPECT_EQ(column.GetValuesWithFirstDefault(), (std::vector<int>{0, 5, 6}));
    EXPECT_EQ(column.GetValuesWithFirst(9), (std::vector<int>{9, 5, 6}));
    EXPECT_EQ(table.GetColumn<std::string>("count", false).Values(), (Strings{"5", "", "6"}));
    EXPECT_THROW_MESSAGE(table.GetColumn<int>("count", false), Platform::FormatException,
                         "The input string '' was not in a correct format.");
    // 1e400 is beyond the range of a double, so a read that passed through one would lose it. Both
    // sides are compared as text with two decimals.
    EXPECT_EQ(table.GetFirst<BigDouble>("big").ToString("E2"),
              BigDouble::Parse("1e400").ToString("E2"));
    EXPECT_EQ(table.GetFirst<int>("count"), 5);
}

TEST(Table, TriesAColumnThatIsAbsent) {
    const Table table(Columns({{"Count", {"5"}}}));
    // The result for an absent column still carries the lower-cased key, with no values. A column
    // that exists is converted as usual.
    const auto column = table.TryGetColumn<int>("Missing");
    EXPECT_EQ(column.Key(), "missing");
    EXPECT_TRUE(column.Values().empty());
    EXPECT_EQ(table.TryGetColumn<int>("count").Values(), (std::vector<int>{5}));
    EXPECT_THROW_MESSAGE(table.GetColumn<int>("Missing"), Platform::KeyNotFoundException,
                         "The given key 'missing' was not present in the dictionary.");
}

TEST(Table, ReadsTheFirstCellEvenWhenItIsEmpty) {
    const Table table(Columns({{"Name", {"", "b"}}, {"None", {}}}));
    // The first cell is taken as it is, without going on to "b". Being empty, it is a valid string
    // but not a float.
    EXPECT_EQ(table.GetFirst<std::string>("name"), "");
    EXPECT_THROW_MESSAGE(table.GetFirst<float>("name"), Platform::FormatException,
                         "The input string '' was not in a correct format.");
    // With no cells at all there is nothing to take, so even a string read fails.
    EXPECT_THROW_MESSAGE(table.GetFirst<std::string>("none"), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
}

}  // namespace
}  // namespace Qor::Parsing
