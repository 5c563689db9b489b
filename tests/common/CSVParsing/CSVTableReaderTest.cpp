#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVParser.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "platform/core/Exceptions.h"
#include "tests/common/CSVParsing/TableTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Parsing {
namespace {

using Strings = std::vector<std::string>;

// "<where>: <message>" of the error `read` raises, or "none".
std::string Located(const std::function<void()>& read) {
    try {
        read();
    } catch (const Platform::Exception& error) {
        // LocationOf gives null for an error that carries no location. That case prints
        // "(nowhere)", so a lost location shows up as a failed comparison.
        const TableCellLocation* location = LocationOf(error);
        return (location ? location->Where() : std::string("(nowhere)")) + ": " + error.what();
    }
    return "none";
}

TEST(CSVTableReader, ReadsTheColumnsThatCSVParserReads) {
    const std::string text = "Id,Name\r\n1,a\r\n,b,extra\r";
    const Table table = ReadCSVTable(text, "t.csv");
    const auto rows = CSVParser::GetRows(text);
    // Count is the number of columns, not rows: the third cell of the last line has no header name
    // and must not add a column.
    ASSERT_EQ(table.Data().Count(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ((*table.Data().At("id"))[i], rows[i].At("Id"));
        // The carriage return belongs to the last column's name, so both readers need "\r" in the
        // key. The table's name is also lower-cased, while CSVParser keeps "Name\r" as written.
        EXPECT_EQ((*table.Data().At("name\r"))[i], rows[i].At("Name\r"));
    }
    EXPECT_EQ(*table.Data().At("id"), (Strings{"1", ""}));
}

TEST(CSVTableReader, KeepsTheColumnsOfAHeaderAlone) {
    const Table table = ReadCSVTable("Id,Name", "t.csv");
    EXPECT_EQ(table.Data().Count(), 2u);
    EXPECT_TRUE(table.GetTableItems("id").IsEmpty());
}

TEST(CSVTableReader, LocatesAShortLineAtItsFirstMissingColumn) {
    EXPECT_EQ(Located([] { ReadCSVTable("a,b,c\n1,2,3\n4,5\n", "t.csv"); }),
              "t.csv:3:3: Index was outside the bounds of the array.");
    EXPECT_THROW(ReadCSVTable("a,b\n1", "t.csv"), Platform::IndexOutOfRangeException);
}

TEST(CSVTableReader, LocatesTheSecondOfTwoEqualNames) {
    // ID in column 3 clashes with Id in column 1 once both are lower-cased, so the message names
    // "id". Unlike CSVParser, the table refuses the header even without data rows.
    EXPECT_EQ(Located([] { ReadCSVTable("Id,Name,ID\n", "t.csv"); }),
              "t.csv:1:3: An item with the same key has already been added. Key: id");
}

TEST(CSVTableReader, LocatesTheCellsOfRecordsSubRowsAndNestedRows) {
    const Table table = ReadCSVTable(
        "Id,Count,Reward.Id,Reward.Amount,Extra\n"
        "a,1,gold,5,x\n"
        ",,gem,many,\n"
        "b,two,,,\n"
        "a,3,,,",
        "t.csv");
    EXPECT_EQ(Located([&] { table.GetTableItems("id"); }),
              "t.csv:5:1: An item with the same key has already been added. Key: a");

    const Table firstRows = ReadCSVTable(
        "Id,Count,Reward.Id,Reward.Amount,Extra\n"
        "a,1,gold,5,x\n"
        ",,gem,many,\n"
        "b,two,,,",
        "t.csv");
    // A reference into records kept by firstRows, so firstRows must stay alive while items is
    // used.
    const auto& items = firstRows.GetTableItems("id");
    EXPECT_EQ(Located([&] { items.At("b").Get<int>("count"); }),
              "t.csv:4:2: The input string 'two' was not in a correct format.");
    EXPECT_EQ(Located([&] { items.At("a").GetSubRowCollection("reward")[1].Get<int>("amount"); }),
              "t.csv:3:4: The input string 'many' was not in a correct format.");
    EXPECT_EQ(Located([&] { items.At("a").GetCollection<int>("reward.amount"); }),
              "t.csv:3:4: The input string 'many' was not in a correct format.");
    // An absent column has no column number, so only the record's first line is given.
    EXPECT_EQ(Located([&] { items.At("a").Get<int>("missing"); }),
              "t.csv:2: The given key 'missing' was not present in the dictionary.");
    EXPECT_EQ(Located([&] { firstRows.GetRowsByKey("extra"); }),
              "t.csv:4:5: An item with the same key has already been added. Key: ");
    EXPECT_EQ(Located([&] { firstRows.GetColumn<int>("count"); }),
              "t.csv:4:2: The input string 'two' was not in a correct format.");
}

TEST(CSVTableReader, LocatesTheCellsOfNestedRows) {
    const Table table = ReadCSVTable("Id,Loot#1.Id,Loot#1.Amount\nx,gold,lots", "t.csv");
    const Row& row = table.GetRowsByKey("id").At("x");
    const auto nested = row.GetNestedRowCollection("loot");
    // Stops the test here if the list is empty, since nested[0] below would then read past its
    // end.
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(Located([&] { nested[0].Get<float>("amount"); }),
              "t.csv:2:3: The input string 'lots' was not in a correct format.");
}

TEST(CSVTableReader, LeavesErrorsOfTablesMadeInCodeUnlocated) {
    const Table table(Testing::Columns({{"Count", {"two"}}}));
    EXPECT_EQ(Located([&] { table.GetFirst<int>("count"); }),
              "(nowhere): The input string 'two' was not in a correct format.");
}

}  // namespace
}  // namespace Qor::Parsing
