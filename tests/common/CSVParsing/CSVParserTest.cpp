/*
 * Checks how CSV text becomes rows: the first line gives the column names and each later line
 * gives a row. Parsed rows are flattened by Describe into "name=cell" texts, so a whole result can
 * be compared with a list of strings. Two parameterized suites share the work, one for texts that
 * give rows and one for lines too short for the header, which must fail with an index error. The
 * remaining tests cover quotes, equal names and TextResourceCSVParser, which holds its text and
 * parses it when GetRows is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CSVParsing/CSVParser.h"
#include "common/CSVParsing/TextResourceCSVParser.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Parsing {
namespace {

// The rows as "name=cell|name=cell" texts, one per row.
std::vector<std::string> Describe(const std::vector<CSVRow>& rows) {
    std::vector<std::string> texts;
    for (const CSVRow& row : rows) {
        std::string text;
        for (const auto& [name, cell] : row) {
            // The empty check puts the bar only between cells. The first cell adds at least "=",
            // so even an empty name with an empty cell gets its bar before the next one.
            if (!text.empty()) text += "|";
            text += name + "=" + cell;
        }
        texts.push_back(text);
    }
    return texts;
}

struct RowsCase {
    // Becomes the test name's suffix, so it must be unique within the suite and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    std::vector<std::string> rows;
};

class CSVParserRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(CSVParserRows, ReadsEveryLineAfterTheFirst) {
    EXPECT_EQ(Describe(CSVParser::GetRows(GetParam().text)), GetParam().rows);
}

// A line feed at the end still opens one more line. "Id\n" gives the lines "Id" and "", and the
// empty line splits into one empty cell, which is enough for one column, hence the row "Id=".
// Extra cells are dropped: in "1,\"a,b\"" the third cell, b with its quote, has no column.
INSTANTIATE_TEST_SUITE_P(
    Lines, CSVParserRows,
    ::testing::Values(RowsCase{"TwoRows", "Id,Name\n1,a\n2,b", {"Id=1|Name=a", "Id=2|Name=b"}},
                      RowsCase{"EmptyText", "", {}}, RowsCase{"HeaderAlone", "Id,Name", {}},
                      RowsCase{"TrailingLineFeedWithOneColumn", "Id\n", {"Id="}},
                      RowsCase{"EmptyLineInTheMiddle", "Id\n1\n\n2", {"Id=1", "Id=", "Id=2"}},
                      RowsCase{"CarriageReturnsStay",
                               "Id,Name\r\n1,a\r\n2,b\r",
                               {"Id=1|Name\r=a\r", "Id=2|Name\r=b\r"}},
                      RowsCase{"NoQuoting", "Id,Name\n1,\"a,b\"", {"Id=1|Name=\"a"}},
                      RowsCase{"ExtraCellsIgnored", "Id,Name\n1,a,x,y", {"Id=1|Name=a"}},
                      RowsCase{"NamesKeptAsWritten", " Id ,NAME\n1,a", {" Id =1|NAME=a"}},
                      RowsCase{"EmptyCells", "a,b,c\n,,", {"a=|b=|c="}},
                      RowsCase{"DuplicateNamesWithoutRows", "a,a", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CSVParser, QuotedCommaSplitsTheCellAndKeepsTheQuotes) {
    // Every comma splits, quoted or not, so the second line has three cells, the first two with
    // one quote each, and just fills the three columns.
    const auto rows = CSVParser::GetRows("a,b,c\n\"x,y\",z");
    EXPECT_EQ(Describe(rows), (std::vector<std::string>{"a=\"x|b=y\"|c=z"}));
}

struct FailureCase {
    const char* name;
    const char* text;
};

class CSVParserShortLines : public ::testing::TestWithParam<FailureCase> {};

TEST_P(CSVParserShortLines, FailWholeWithAnIndexError) {
    // One short line loses the whole result: in "a,b\n1,2\n3" the good row 1,2 is not returned,
    // because the third line has no cell for b.
    EXPECT_THROW_MESSAGE(CSVParser::GetRows(GetParam().text), Platform::IndexOutOfRangeException,
                         "Index was outside the bounds of the array.");
}

INSTANTIATE_TEST_SUITE_P(Lines, CSVParserShortLines,
                         ::testing::Values(FailureCase{"TrailingLineFeedWithTwoColumns", "a,b\n"},
                                           FailureCase{"ShortLineAfterGoodOnes", "a,b\n1,2\n3"},
                                           FailureCase{"EmptyLineInTheMiddle", "a,b\n\n1,2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSVParser, RefusesTwoEqualNamesWhenThereIsARow) {
    // The clash arises while a row is filled. The header "a,a" without rows is accepted above, so
    // an equal pair goes unnoticed until there is data.
    EXPECT_THROW_MESSAGE(CSVParser::GetRows("id,id\n1,2"), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: id");
}

TEST(CSVParser, NamesThatDifferInCaseAreTwoColumns) {
    EXPECT_EQ(Describe(CSVParser::GetRows("id,ID\n1,2")), (std::vector<std::string>{"id=1|ID=2"}));
}

TEST(TextResourceCSVParser, ReadsItsText) {
    const TextResourceCSVParser parser("Id,Name\n1,a");
    EXPECT_EQ(Describe(parser.GetRows()), (std::vector<std::string>{"Id=1|Name=a"}));
    // A parser made without a text must act like one with an empty text and give no rows instead
    // of failing.
    EXPECT_TRUE(TextResourceCSVParser().GetRows().empty());
}

}  // namespace
}  // namespace Qor::Parsing
