/*
 * Checks a single Row: typed reads of its cells by name, and the gathering of numbered cells such
 * as "rewards#1.id" into nested rows. Make builds each row straight from name and cell pairs,
 * without a Table, so the names are not lower-cased on the way in. Get and TryGet are compared on
 * present and absent cells, as they differ both in what they do without a cell and in the types
 * they convert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/CSVParsing/Row.h"
#include "platform/core/Exceptions.h"
#include "tests/common/CSVParsing/TableTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Parsing {
namespace {

using Testing::Describe;
using Strings = std::vector<std::string>;

Row Make(std::initializer_list<std::pair<std::string, std::string>> cells) {
    RowData data;
    // Names go in exactly as given. The getters look up lower-case names, so a test must write its
    // names in lower case for them to be found.
    for (const auto& [name, cell] : cells) data.Add(name, cell);
    return Row(std::move(data));
}

TEST(Row, ReadsNestedEntriesUpToTheFirstGap) {
    // Entries are numbered from 1 and reading stops at the first missing number. Entries 1 and 2
    // are found and 3 is not, so entry 10 is never reached. Its "id" must not slip into entry 1
    // either, although "rewards#10" starts with "rewards#1".
    const Row row = Make({{"rewards#1.id", "gold"},
                          {"rewards#1.amount", "5"},
                          {"rewards#2.id", "gem"},
                          {"rewards#10.id", "lost"},
                          {"other#1.id", "x"}});
    EXPECT_EQ(Describe(row.GetNestedRowCollection("Rewards")),
              (Strings{"id=gold|amount=5", "id=gem"}));
    EXPECT_TRUE(row.GetNestedRowCollection("bonus").empty());
}

TEST(Row, ReadsNoNestedEntryWithoutEntryOne) {
    const Row row = Make({{"rewards#2.id", "gem"}});
    EXPECT_TRUE(row.GetNestedRowCollection("rewards").empty());
}

TEST(Row, RefusesTwoCellsOfOneNestedEntryWithOneFieldName) {
    // Both names come down to the field "id" of entry 1, and a nested row can hold a field only
    // once.
    const Row row = Make({{"rewards#1.id", "a"}, {"rewards#1.1.id", "b"}});
    EXPECT_THROW_MESSAGE(row.GetNestedRowCollection("rewards"), Platform::ArgumentException,
                         "An item with the same key has already been added. Key: id");
}

TEST(Row, GetsCellsAndTriesAbsentOnes) {
    const Row row = Make({{"speed", "2.5"}, {"name", "Bob"}, {"big", "1e30"}});
    EXPECT_EQ(row.Get<float>("SPEED"), 2.5f);
    EXPECT_EQ(row.Get<std::string>("name"), "Bob");
    EXPECT_EQ(row.Get<BigDouble>("big"), BigDouble::Parse("1e30"));
    EXPECT_EQ(row.TryGet<std::string>("Name"), "Bob");
    // An absent cell gives the type's default value: an empty string, 0 or false. Get throws for
    // the same name.
    EXPECT_EQ(row.TryGet<std::string>("missing"), "");
    EXPECT_EQ(row.TryGet<int>("missing"), 0);
    EXPECT_FALSE(row.TryGet<bool>("missing"));
    EXPECT_THROW_MESSAGE(row.Get<float>("missing"), Platform::KeyNotFoundException,
                         "The given key 'missing' was not present in the dictionary.");
    EXPECT_THROW_MESSAGE(row.Get<int>("name"), Platform::FormatException,
                         "The input string 'Bob' was not in a correct format.");
}

TEST(Row, TriesBigNumbersOnlyInvariantly) {
    const Row row = Make({{"big", "1e30"}});
    // Get reads this same cell as a BigDouble, but TryGet has no conversion for that type and
    // throws when the cell is present. Only an absent cell gives the default.
    EXPECT_THROW_MESSAGE(row.TryGet<BigDouble>("big"), Platform::InvalidCastException,
                         "Invalid cast from 'System.String' to 'Qor.BigDouble'.");
    EXPECT_EQ(row.TryGet<BigDouble>("missing"), BigDouble());
}

TEST(Row, IsReadOnlyThroughLowerCaseNamesWhenMadeFromOthers) {
    const Row row = Make({{"Speed", "1"}});
    // The request is lower-cased to "speed" while the row holds "Speed", so even the exact
    // spelling finds nothing.
    EXPECT_THROW(row.Get<float>("Speed"), Platform::KeyNotFoundException);
}

}  // namespace
}  // namespace Qor::Parsing
