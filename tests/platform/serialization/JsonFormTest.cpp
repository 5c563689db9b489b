/*
 * Fixes the JSON form of records, collections and scalars as exact text, and the values and errors
 * that reading JSON produces. The sample records declare their members through SerializedMembers
 * or SerializedFields, and ToJson and FromJson work from those lists. FullTree and FullTreeJson
 * are two views of one value: the writing test goes from the first to the second, and the reading
 * test goes back and then writes again. Two parameterised suites cover the rest, one comparing the
 * dumped text of scalars, empty collections and absent values, the other comparing the message of
 * a SerializationException.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/OrderedSet.h"
#include "platform/serialization/JsonCodec.h"
#include "platform/serialization/Record.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests::JsonFormRecords {

namespace S = Qor::Platform::Serialization;
using Qor::Platform::DateTimeOffset;
using Qor::Platform::OrderedMap;
using Qor::Platform::OrderedSet;

// The enumerators leave gaps, so a written 3 can only be the numeric value of Blue and not its
// position.
enum class Colour : std::int32_t { Red = 1, Blue = 3 };

struct Point {
    std::int32_t X = 0;
    // A non-zero start lets a test tell a field that was missing from the JSON, which stays 9,
    // from one reset to 0.
    std::int32_t Y = 9;
    static constexpr auto SerializedFields() {
        return S::Members(QOR_MEMBER(Point, X), QOR_MEMBER(Point, Y));
    }
};

struct Leaf {
    std::int32_t Value = 0;
    std::optional<std::string> Label;
    // Counts calls of OnDeserialized. It is left out of SerializedMembers, so it never reaches the
    // JSON, and a value of 1 after reading shows that the hook ran once for that Leaf.
    int afterReads = 0;
    void OnDeserialized() { ++afterReads; }
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Leaf, Value), QOR_MEMBER(Leaf, Label));
    }
};

struct Tree {
    bool Flag = false;
    Colour Tint = Colour::Red;
    float Scale = 1;
    std::uint8_t Small = 0;
    DateTimeOffset When;
    OrderedMap<std::string, std::shared_ptr<Leaf>> Leaves;
    std::map<std::int32_t, std::string> Names;
    OrderedSet<std::string> Tags;
    std::vector<Point> Points;
    std::optional<Leaf> Spare;
    std::int32_t stored = 4;
    // The order here is the order of the JSON keys. The "Retired" slot between When and Leaves
    // puts no key in the output. "Doubled" has no field of its own: writing takes stored * 2, and
    // reading halves the number, so stored 21 goes out as 42 and comes back as 21.
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Tree, Flag), QOR_MEMBER(Tree, Tint), QOR_MEMBER(Tree, Scale),
                          QOR_MEMBER(Tree, Small), QOR_MEMBER(Tree, When), S::EmptySlot("Retired"),
                          QOR_MEMBER(Tree, Leaves), QOR_MEMBER(Tree, Names), QOR_MEMBER(Tree, Tags),
                          QOR_MEMBER(Tree, Points), QOR_MEMBER(Tree, Spare),
                          S::MakeAccessor<std::int32_t, Tree>(
                              "Doubled", [](const Tree& r) { return r.stored * 2; },
                              [](Tree& r, std::int32_t v) { r.stored = v / 2; }));
    }
};

}  // namespace Qor::Tests::JsonFormRecords

namespace Qor::Platform::Serialization {
namespace {

using namespace Qor::Tests::JsonFormRecords;

// Each call builds a separate tree in which no member keeps its starting value. "b" is added
// before "a" and "z" before "y", so an ordered container that sorted its contents would be
// noticed, while Names is a std::map and yields -1 before 7 whatever the order given here.
Tree FullTree() {
    Tree tree;
    tree.Flag = true;
    tree.Tint = Colour::Blue;
    tree.Scale = 0.25f;
    tree.Small = 200;
    tree.When = DateTimeOffset(2026, 3, 29, 12, 30, 0, TimeSpan(-2, 0, 0));
    tree.Leaves.Add("b", std::make_shared<Leaf>(Leaf{1, std::string("one"), 0}));
    tree.Leaves.Add("a", nullptr);
    tree.Names = {{7, "seven"}, {-1, "minus"}};
    tree.Tags.Add("z");
    tree.Tags.Add("y");
    tree.Points = {Point{1, 2}};
    tree.Spare = Leaf{5, std::nullopt, 0};
    tree.stored = 21;
    return tree;
}

// The adjacent raw literals join into one line without blanks, as dump() prints it. Leaves has
// text keys and becomes an object, whereas Names has integer keys and becomes an array of [key,
// value] pairs. A null Leaf and an absent Label are both written as null rather than left out. A
// change to FullTree or to the member list of Tree needs the same change here.
const char* const FullTreeJson =
    R"({"Flag":true,"Tint":3,"Scale":0.25,"Small":200,)"
    R"("When":"2026-03-29T12:30:00.0000000-02:00",)"
    R"("Leaves":{"b":{"Value":1,"Label":"one"},"a":null},)"
    R"("Names":[[-1,"minus"],[7,"seven"]],"Tags":["z","y"],"Points":[{"X":1,"Y":2}],)"
    R"("Spare":{"Value":5,"Label":null},"Doubled":42})";

TEST(JsonForm, ARecordIsAnObjectOfItsMembersInDeclarationOrder) {
    // Comparing dumped text rather than Json values makes key order part of the check.
    EXPECT_EQ(ToJson(FullTree()).dump(), FullTreeJson);
}

TEST(JsonForm, ARecordReadsBackFromItsJson) {
    const Tree tree = FromJson<Tree>(Json::parse(FullTreeJson));
    EXPECT_TRUE(tree.Flag);
    EXPECT_EQ(tree.Tint, Colour::Blue);
    EXPECT_EQ(tree.Scale, 0.25f);
    EXPECT_EQ(tree.Small, 200);
    EXPECT_TRUE(tree.When.EqualsExact(FullTree().When));
    // ASSERT ends the test here if the count is wrong, before the lines below look up entries and
    // dereference them.
    ASSERT_EQ(tree.Leaves.Count(), 2u);
    EXPECT_EQ(tree.Leaves.KeyAt(0), "b");
    EXPECT_EQ(tree.Leaves.At("b")->Label, std::optional<std::string>("one"));
    // The hook also runs for records nested in a map, and for the one held by the optional Spare
    // below.
    EXPECT_EQ(tree.Leaves.At("b")->afterReads, 1);
    EXPECT_EQ(tree.Leaves.At("a"), nullptr);
    EXPECT_EQ(tree.Names, FullTree().Names);
    ASSERT_EQ(tree.Tags.Count(), 2u);
    EXPECT_EQ(tree.Tags.At(0), "z");
    ASSERT_EQ(tree.Points.size(), 1u);
    EXPECT_EQ(tree.Points[0].Y, 2);
    ASSERT_TRUE(tree.Spare);
    EXPECT_EQ(tree.Spare->Value, 5);
    EXPECT_EQ(tree.Spare->afterReads, 1);
    EXPECT_EQ(tree.stored, 21);
    // Writing the tree again covers whatever the single checks above leave out, such as the X of
    // the point and the second tag.
    EXPECT_EQ(ToJson(tree).dump(), FullTreeJson);
}

// Reading overwrites just the members present in the JSON, at the top level and inside list
// elements alike. The key "Unknown" matches no member and is passed over without an error.
TEST(JsonForm, MissingMembersAndFieldsKeepTheirStartingValues) {
    const Tree tree = FromJson<Tree>(Json::parse(R"({"Points":[{"X":3}],"Unknown":[1]})"));
    EXPECT_EQ(tree.stored, 4);
    EXPECT_EQ(tree.Tint, Colour::Red);
    ASSERT_EQ(tree.Points.size(), 1u);
    EXPECT_EQ(tree.Points[0].X, 3);
    EXPECT_EQ(tree.Points[0].Y, 9);
}

// A null is accepted for each of these containers, unlike a required record, which the rejection
// cases below show failing on null. The last line checks a shared_ptr on its own, outside any
// record.
TEST(JsonForm, NullCollectionsReadAsEmptyAndNullRecordsAsAbsent) {
    const Tree tree = FromJson<Tree>(
        Json::parse(R"({"Leaves":null,"Names":null,"Tags":null,"Points":null,"Spare":null})"));
    EXPECT_EQ(tree.Leaves.Count(), 0u);
    EXPECT_TRUE(tree.Names.empty());
    EXPECT_EQ(tree.Tags.Count(), 0u);
    EXPECT_TRUE(tree.Points.empty());
    EXPECT_FALSE(tree.Spare);
    EXPECT_EQ(FromJson<std::shared_ptr<Leaf>>(Json(nullptr)), nullptr);
}

struct ScalarCase {
    const char* name;
    // A callable rather than a finished Json, so that ToJson runs inside the test body and values
    // of different types fit one table.
    std::function<Json()> write;
    const char* json;
};

class JsonScalars : public ::testing::TestWithParam<ScalarCase> {};

TEST_P(JsonScalars, AreWrittenAsJsonValues) {
    EXPECT_EQ(GetParam().write().dump(), GetParam().json);
}

// The two integer limits show that 64-bit values keep all their digits. 0.1f is widened to double
// before printing, hence 0.10000000149011612. JSON has no number for NaN or infinity, so they
// become texts. An empty map with text keys is {}, while an empty list is [].
INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonScalars,
    ::testing::Values(
        ScalarCase{"Int64Min", [] { return ToJson(std::numeric_limits<std::int64_t>::min()); },
                   "-9223372036854775808"},
        ScalarCase{"UInt64Max", [] { return ToJson(std::numeric_limits<std::uint64_t>::max()); },
                   "18446744073709551615"},
        ScalarCase{"Float", [] { return ToJson(0.1f); }, "0.10000000149011612"},
        ScalarCase{"NaN", [] { return ToJson(std::numeric_limits<double>::quiet_NaN()); },
                   "\"NaN\""},
        ScalarCase{"Infinity", [] { return ToJson(std::numeric_limits<float>::infinity()); },
                   "\"Infinity\""},
        ScalarCase{"AbsentText", [] { return ToJson(std::optional<std::string>()); }, "null"},
        ScalarCase{"EmptyList", [] { return ToJson(std::vector<std::int32_t>()); }, "[]"},
        ScalarCase{"EmptyTextMap", [] { return ToJson(std::map<std::string, bool>()); }, "{}"},
        ScalarCase{"AbsentRecord", [] { return ToJson(std::shared_ptr<Leaf>()); }, "null"},
        ScalarCase{"ZeroDateTime", [] { return ToJson(DateTimeOffset()); },
                   "\"0001-01-01T00:00:00.0000000+00:00\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonForm, ReadsNumbersOfEveryKind) {
    EXPECT_EQ(FromJson<std::uint64_t>(Json::parse("18446744073709551615")),
              std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(FromJson<std::int64_t>(Json::parse("-9223372036854775808")),
              std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(FromJson<std::int8_t>(Json::parse("-128")), -128);
    // A JSON integer is accepted for a floating-point target.
    EXPECT_EQ(FromJson<float>(Json::parse("2")), 2.0f);
    EXPECT_EQ(FromJson<double>(Json("Infinity")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FromJson<double>(Json("-Infinity")), -std::numeric_limits<double>::infinity());
    // NaN compares unequal to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(FromJson<float>(Json("NaN"))));
    // No enumerator has the value 7: enums are read as plain integers, without a check against the
    // declared names.
    EXPECT_EQ(FromJson<Colour>(Json::parse("7")), static_cast<Colour>(7));
}

struct RejectionCase {
    const char* name;
    std::function<void()> read;
    const char* message;
};

class JsonRejections : public ::testing::TestWithParam<RejectionCase> {};

TEST_P(JsonRejections, NameTheDefect) {
    EXPECT_THROW_MESSAGE(GetParam().read(), SerializationException, GetParam().message);
}

// Parsing and reading wait until the test calls the returned function, so the exception arises
// inside EXPECT_THROW_MESSAGE and not while the table is built. The lambda keeps just the pointer,
// so text must outlive it, as the string literals below do.
template <class T>
std::function<void()> Reading(const char* text) {
    return [text] { FromJson<T>(Json::parse(text)); };
}

// The integer rows sit one step outside their type: 256 for a byte, -129 for int8_t, and
// 9223372036854775808, which is 2^63, for int64_t. "nan" fails because the special texts are
// matched by case, and "Red" fails because enums are read from numbers alone. Repeated keys and
// elements are errors, not overwrites. In NestedMember the fault lies two levels down, in the
// Label of a Leaf, and the message still describes that value without a path to it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, JsonRejections,
    ::testing::Values(
        RejectionCase{"BoolFromNumber", Reading<bool>("1"),
                      "Expected a boolean in JSON, found number"},
        RejectionCase{"ByteAboveRange", Reading<std::uint8_t>("256"),
                      "JSON integer 256 out of range"},
        RejectionCase{"UnsignedFromNegative", Reading<std::uint32_t>("-1"),
                      "JSON integer -1 out of range"},
        RejectionCase{"SignedBelowRange", Reading<std::int8_t>("-129"),
                      "JSON integer -129 out of range"},
        RejectionCase{"SignedAboveRange", Reading<std::int64_t>("9223372036854775808"),
                      "JSON integer 9223372036854775808 out of range"},
        RejectionCase{"IntegerFromFraction", Reading<std::int32_t>("1.5"),
                      "Expected an integer in JSON, found number"},
        RejectionCase{"EnumFromText", Reading<Colour>("\"Red\""),
                      "Expected an integer in JSON, found string"},
        RejectionCase{"NumberFromOtherText", Reading<double>("\"nan\""),
                      "Expected a number in JSON, found string"},
        RejectionCase{"NumberFromBool", Reading<float>("true"),
                      "Expected a number in JSON, found boolean"},
        RejectionCase{"TextFromNull", Reading<std::string>("null"),
                      "Expected a text in JSON, found null"},
        RejectionCase{"OptionalTextFromNumber", Reading<std::optional<std::string>>("3"),
                      "Expected a text or null in JSON, found number"},
        RejectionCase{"DateTimeFromNumber", Reading<DateTimeOffset>("5"),
                      "Expected a date-time text in JSON, found number"},
        RejectionCase{"ListFromObject", Reading<std::vector<std::int32_t>>("{}"),
                      "Expected an array in JSON, found object"},
        RejectionCase{"TextMapFromArray", Reading<std::map<std::string, std::int32_t>>("[]"),
                      "Expected an object in JSON, found array"},
        RejectionCase{"PairMapFromObject", Reading<std::map<std::int32_t, std::int32_t>>("{}"),
                      "Expected an array of pairs in JSON, found object"},
        RejectionCase{"PairOfOne", Reading<std::map<std::int32_t, std::int32_t>>("[[1]]"),
                      "Expected a [key, value] pair in JSON, found array"},
        RejectionCase{"PairNotAnArray", Reading<std::map<std::int32_t, std::int32_t>>("[3]"),
                      "Expected a [key, value] pair in JSON, found number"},
        RejectionCase{"DuplicatePairKey",
                      Reading<std::map<std::int32_t, std::int32_t>>("[[1,2],[1,3]]"),
                      "Duplicate key in JSON map"},
        RejectionCase{"DuplicateElement", Reading<std::set<std::string>>(R"(["a","a"])"),
                      "Duplicate element in JSON set"},
        RejectionCase{"SetFromObject", Reading<std::set<std::string>>("{}"),
                      "Expected an array in JSON, found object"},
        RejectionCase{"FieldsFromArray", Reading<Point>("[1,2]"),
                      "Expected an object in JSON, found array"},
        RejectionCase{"RecordFromNumber", Reading<std::shared_ptr<Leaf>>("5"),
                      "Expected an object in JSON, found number"},
        RejectionCase{"RequiredRecordFromNull", Reading<Leaf>("null"),
                      "Expected an object in JSON, found null"},
        RejectionCase{"NestedMember", Reading<Tree>(R"({"Leaves":{"a":{"Label":false}}})"),
                      "Expected a text or null in JSON, found boolean"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Serialization
