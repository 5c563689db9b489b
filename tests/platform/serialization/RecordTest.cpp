/*
 * Serializes small structs that list their own members, reads them back, and compares the result
 * with hand-written byte arrays, JSON texts and error messages. A record is stored as a count
 * byte, then one length per member, then the members' bytes. Those lengths let a reader skip
 * members it does not know and keep defaults for members the data lacks. The structs stand in a
 * test namespace, while the tests sit inside the serialization namespace and so reach its codecs,
 * readers and writers unqualified. Byte arrays are little-endian, and the offsets in messages
 * count from the start of the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"
#include "platform/core/OrderedSet.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/serialization/JsonCodec.h"
#include "platform/serialization/Record.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests::SerializationRecords {

namespace S = Qor::Platform::Serialization;

// Three versions of one record, each adding a member at the end.
struct Two {
    std::int32_t A = 0;
    std::optional<std::string> B;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Two, A), QOR_MEMBER(Two, B));
    }
};

struct Three {
    std::int32_t A = 0;
    std::optional<std::string> B;
    // The default is 77, not 0, so that a test can tell a default that was kept from a member that
    // was zeroed.
    std::int64_t C = 77;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Three, A), QOR_MEMBER(Three, B), QOR_MEMBER(Three, C));
    }
};

struct Four {
    std::int32_t A = 0;
    std::optional<std::string> B;
    std::int64_t C = 0;
    // Its stored size varies with its element count, so it can push a member past the one-byte
    // length form and give two records of one list different sizes.
    std::vector<std::int32_t> D;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Four, A), QOR_MEMBER(Four, B), QOR_MEMBER(Four, C),
                          QOR_MEMBER(Four, D));
    }
};

// Listing members through SerializedFields instead of SerializedMembers selects the packed form:
// the fields follow each other with no count or lengths, 8 bytes here. The equality operator lets
// whole vectors of pairs be compared.
struct Pair {
    std::int32_t First = 0;
    std::int32_t Second = 0;
    bool operator==(const Pair&) const = default;
    static constexpr auto SerializedFields() {
        return S::Members(QOR_MEMBER(Pair, First), QOR_MEMBER(Pair, Second));
    }
};

// Counts its after-read steps and fills an absent-by-default member there.
struct WithAfterRead {
    std::int32_t Value = 0;
    // Left out of the member list, so it is neither stored nor read. In an object just read it
    // starts at 0 and shows only the calls of OnDeserialized.
    int afterReads = 0;
    void OnDeserialized() { ++afterReads; }
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(WithAfterRead, Value));
    }
};

// Combines a map of shared records, packed fields, an optional record, a set and a double, so that
// one round trip passes through each of these forms inside a record.
struct Nested {
    std::map<std::string, std::shared_ptr<WithAfterRead>> Children;
    std::vector<Pair> Pairs;
    std::optional<Two> Maybe;
    std::set<std::string> Tags;
    double Ratio = 0.5;
    static constexpr auto SerializedMembers() {
        return S::Members(QOR_MEMBER(Nested, Children), QOR_MEMBER(Nested, Pairs),
                          QOR_MEMBER(Nested, Maybe), QOR_MEMBER(Nested, Tags),
                          QOR_MEMBER(Nested, Ratio));
    }
};

// An older layout's first slot is kept empty.
struct WithEmptySlot {
    std::int32_t Kept = 0;
    static constexpr auto SerializedMembers() {
        // Members are matched by position. The slot holds index 0 so that Kept stays at index 1;
        // without it, Kept would be read from the bytes the older layout put first.
        return S::Members(S::EmptySlot("Retired"), QOR_MEMBER(WithEmptySlot, Kept));
    }
};

// A member reached through a getter and a setter.
struct WithAccessor {
    std::int32_t stored = 3;
    static constexpr auto SerializedMembers() {
        // The stored value is twice the field: 3 is written as 6, and reading 6 sets the field
        // back to 3. The setter's integer division would drop the half of an odd value.
        return S::Members(S::MakeAccessor<std::int32_t, WithAccessor>(
            "Doubled", [](const WithAccessor& r) { return r.stored * 2; },
            [](WithAccessor& r, std::int32_t v) { r.stored = v / 2; }));
    }
};

}  // namespace Qor::Tests::SerializationRecords

namespace Qor::Platform::Serialization {
namespace {

using namespace Qor::Tests::SerializationRecords;
using Bytes = std::vector<std::uint8_t>;

// Joins the parts in the order given, so a list can be assembled from its count and separately
// written records.
Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(RecordLayout, IsCountThenLengthsThenMembers) {
    const Two two{5, std::string("k")};
    // Count 2, then lengths 4 and 9, then A as four bytes. B takes nine: the header -2 (the
    // complement of one UTF-8 byte), the UTF-16 length 1, and the letter 0x6B.
    EXPECT_EQ(Serialize(two), (Bytes{0x02, 0x04, 0x09, 0x05, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
                                     0xFF, 0x01, 0x00, 0x00, 0x00, 0x6B}));
    // A null pointer is the single byte 0xFF in the place of the count, so 255 cannot also serve
    // as a member count.
    EXPECT_EQ(Serialize(std::shared_ptr<Two>()), Bytes{0xFF});
}

TEST(RecordLayout, AMemberOf128BytesOrMoreTakesAThreeByteLength) {
    Four four;
    four.D.assign(40, 1);  // 4 + 160 bytes
    const Bytes bytes = Serialize(four);
    // The first three lengths take one byte each, B being just the four-byte mark of an absent
    // text. The length 164 is above 127, so it becomes the code 0x84 followed by 0x00A4 in
    // little-endian order.
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 7),
              (Bytes{0x04, 0x04, 0x04, 0x08, 0x84, 0xA4, 0x00}));
    // Seven header bytes are the count, three one-byte lengths and one three-byte length; with 180
    // bytes of members the record takes 187.
    EXPECT_EQ(bytes.size(), 7u + 4 + 4 + 8 + 164);
    EXPECT_EQ(Deserialize<Four>(bytes).D, four.D);
}

TEST(RecordVersions, AMemberTheFileLacksKeepsItsDefault) {
    // The header states two members, so reading stops after B and C is left as the constructor set
    // it. The bytes come from a plain value and are read through a pointer: both use the same
    // form.
    const auto three = Deserialize<std::shared_ptr<Three>>(Serialize(Two{5, std::string("x")}));
    ASSERT_TRUE(three);
    EXPECT_EQ(three->A, 5);
    EXPECT_EQ(three->B, std::optional<std::string>("x"));
    EXPECT_EQ(three->C, 77);
}

TEST(RecordVersions, MembersTheTypeDoesNotKnowAreSkipped) {
    // A list of two four-member records read as three-member records: the fourth member's bytes
    // are skipped and the second record is read from the right place.
    const std::vector<Four> written = {Four{1, std::string("a"), 10, {7, 8}},
                                       Four{2, std::nullopt, 20, {9}}};
    // The two skipped members differ in size, 12 bytes for {7, 8} and 8 bytes for {9}, so the skip
    // has to follow the length stored in each record.
    const auto read = Deserialize<std::vector<Three>>(Serialize(written));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].A, 1);
    EXPECT_EQ(read[0].C, 10);
    EXPECT_EQ(read[1].A, 2);
    EXPECT_EQ(read[1].B, std::nullopt);
    EXPECT_EQ(read[1].C, 20);
}

TEST(RecordVersions, AMemberOfLengthZeroKeepsItsDefault) {
    // Three members, the second stored with length 0.
    const Bytes bytes = {0x03, 0x04, 0x00, 0x08, 0x05, 0x00, 0x00, 0x00,
                         0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    Three three;
    // Set to something other than the type's default, so the check below shows that length 0
    // leaves the member untouched and does not reset it to absent.
    three.B = std::string("start");
    BinaryReader reader(bytes);
    // Reads into an existing object, where Deserialize would return a new one; this is what makes
    // the preset B observable.
    Codec<Three>::Read(reader, three);
    EXPECT_EQ(three.A, 5);
    EXPECT_EQ(three.B, std::optional<std::string>("start"));
    EXPECT_EQ(three.C, 9);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(RecordVersions, HeaderCountsUpTo254AreRead) {
    // 250 members, all of length 0.
    Bytes bytes = {250};
    // One count byte and 250 zero lengths. 250 is more than a writer accepts (249), and it is read
    // as a plain byte: taken as a variable-length integer, 0xFA would be -6.
    bytes.resize(251, 0x00);
    BinaryReader reader(bytes);
    Three three;
    Codec<Three>::Read(reader, three);
    EXPECT_EQ(three.C, 77);
    EXPECT_TRUE(reader.AtEnd());
}

TEST(RecordVersions, AMemberIsDecodedWithinItsStatedLength) {
    // C (an 8-byte integer) stored with length 12: 8 bytes are read, 4 skipped, and the next
    // record in the list starts at the right place.
    const Bytes stated12 = {0x03, 0x04, 0x00, 0x0C, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xAA, 0xBB, 0xCC, 0xDD};
    // The leading four bytes are the list count, 2. Each record takes 20 bytes: 4 of header, 4 for
    // A and 12 for C. The second therefore starts at offset 24; if the padding were not skipped,
    // 0xAA would be taken for its member count.
    const Bytes list = Concat({{0x02, 0x00, 0x00, 0x00}, stated12, stated12});
    const auto read = Deserialize<std::vector<Three>>(list);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].A, 1);
    EXPECT_EQ(read[1].C, 2);

    // C stored with length 4 cannot hold it: a defect, never a read into the next bytes.
    const Bytes stated4 = {0x03, 0x04, 0x00, 0x04, 0x01, 0x00, 0x00, 0x00, 0x02,
                           0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    // C begins at offset 8, after four header bytes and A. Ten bytes remain in the data, but the
    // message reports 4 left because the member is confined to its stated length.
    EXPECT_THROW_MESSAGE(Deserialize<Three>(stated4), SerializationException,
                         "Unexpected end of data (8 bytes needed, 4 left) at offset 8");
}

// One malformed input with the message it must produce. The name becomes the test's suffix, so it
// has to be unique in the suite and made of letters, digits or underscores.
struct DefectCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class RecordDefects : public ::testing::TestWithParam<DefectCase> {};

TEST_P(RecordDefects, AreRejected) {
    // Reading through a pointer would allow an absent object, yet only the byte 0xFF means that;
    // empty input is still an error.
    EXPECT_THROW_MESSAGE(Deserialize<std::shared_ptr<Three>>(GetParam().bytes),
                         SerializationException, GetParam().message);
}

// Each length is checked against the bytes left once it has been read, not against the sum of
// lengths. In LengthsBeyondTheEndTogether both lengths of 4 pass that check, with 6 and then 5
// bytes left; A then uses offsets 3 to 6, and the second member fails at offset 7 with one byte
// left. In ShortMember the stated length 2 is present, but the four-byte integer does not fit in
// it.
INSTANTIATE_TEST_SUITE_P(
    ShortOrInconsistent, RecordDefects,
    ::testing::Values(
        DefectCase{"Empty", {}, "Unexpected end of data (1 bytes needed, 0 left) at offset 0"},
        DefectCase{
            "NoLengths", {0x02}, "Unexpected end of data (1 bytes needed, 0 left) at offset 1"},
        DefectCase{"LengthBeyondTheEnd",
                   {0x01, 0x04, 0x01, 0x00},
                   "Member length 4 exceeds the 2 bytes left at offset 1"},
        DefectCase{"LengthsBeyondTheEndTogether",
                   {0x02, 0x04, 0x04, 0x01, 0x00, 0x00, 0x00, 0x09},
                   "Unexpected end of data (4 bytes needed, 1 left) at offset 7"},
        DefectCase{"NegativeLength", {0x01, 0xFF}, "Negative member length -1 at offset 1"},
        DefectCase{"ShortMember",
                   {0x01, 0x02, 0x01, 0x00},
                   "Unexpected end of data (4 bytes needed, 2 left) at offset 2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordDefects, AnAbsentObjectWhereOneIsRequiredIsRejected) {
    // A plain record has no way to express absence, so the byte that a pointer or an optional
    // reads as empty is an error here.
    EXPECT_THROW_MESSAGE(
        Deserialize<Three>(Bytes{0xFF}), SerializationException,
        "Absent object where Qor.Tests.SerializationRecords.Three is required at offset 0");
}

TEST(RecordAbsent, TheByteFFReadsAsNoObject) {
    EXPECT_EQ(Deserialize<std::shared_ptr<Three>>(Bytes{0xFF}), nullptr);
    EXPECT_EQ(Deserialize<std::optional<Three>>(Bytes{0xFF}), std::nullopt);
}

TEST(RecordWriting, MoreThan249MembersAreRefused) {
    BinaryWriter writer;
    ObjectWriter object(writer);
    // Fills the object to its limit. The 249 calls must succeed, and the next one throws.
    for (int i = 0; i < 249; ++i) object.EmptyMember();
    EXPECT_THROW_MESSAGE(object.EmptyMember(), SerializationException,
                         "Cannot write an object of more than 249 members");
}

TEST(RecordAfterRead, RunsOnceForEveryRecordRead) {
    Nested nested;
    nested.Children["a"] = std::make_shared<WithAfterRead>(WithAfterRead{4, 0});
    nested.Children["b"] = std::make_shared<WithAfterRead>(WithAfterRead{5, 0});
    const auto read = Deserialize<Nested>(Serialize(nested));
    ASSERT_EQ(read.Children.size(), 2u);
    EXPECT_EQ(read.Children.at("a")->Value, 4);
    // Exactly 1 rules out both a missed call and a second call, for instance one by the pointer's
    // codec and another by the record's.
    EXPECT_EQ(read.Children.at("a")->afterReads, 1);
    EXPECT_EQ(read.Children.at("b")->afterReads, 1);

    // The JSON path has to run the same step, so a record does not depend on the format it came
    // from.
    const auto fromJson = FromJson<Nested>(ToJson(nested));
    EXPECT_EQ(fromJson.Children.at("b")->afterReads, 1);
}

TEST(RecordNesting, RoundTripsToTheSameBytes) {
    Nested nested;
    nested.Children["x"] = std::make_shared<WithAfterRead>(WithAfterRead{1, 0});
    // A null value must keep its key: at("y") below would throw if the entry had been dropped.
    nested.Children["y"] = nullptr;
    nested.Pairs = {Pair{1, 3}, Pair{-1, 7}};
    nested.Maybe = Two{9, std::nullopt};
    nested.Tags = {"p", "q"};
    nested.Ratio = -2.25;
    const Bytes bytes = Serialize(nested);
    const auto read = Deserialize<Nested>(bytes);
    EXPECT_EQ(read.Children.at("y"), nullptr);
    EXPECT_EQ(read.Pairs, nested.Pairs);
    ASSERT_TRUE(read.Maybe);
    EXPECT_EQ(read.Maybe->A, 9);
    EXPECT_EQ(read.Tags, nested.Tags);
    EXPECT_EQ(read.Ratio, -2.25);
    // Comparing the bytes again covers the whole tree, including Two and WithAfterRead, which have
    // no equality operator.
    EXPECT_EQ(Serialize(read), bytes);
}

TEST(PackedFields, AreWrittenBackToBackWithoutAHeader) {
    // After the four-byte list count come just the two integers. With no lengths in the data, a
    // reader has nothing by which to skip or leave out a field.
    EXPECT_EQ(Serialize(std::vector<Pair>{Pair{1, 3}}),
              (Bytes{0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00}));
}

TEST(Collections, AnAbsentCollectionReadsAsEmpty) {
    // A collection marks absence with the four-byte count -1, unlike a record, which uses one
    // byte. These containers cannot express absence, so they come back empty.
    const Bytes absent = {0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_TRUE(Deserialize<std::vector<std::int32_t>>(absent).empty());
    EXPECT_TRUE((Deserialize<std::map<std::string, std::int32_t>>(absent).empty()));
    EXPECT_TRUE(Deserialize<std::set<std::string>>(absent).empty());
}

TEST(Collections, OrderedMapsAndSetsKeepTheirOrderThroughTheFile) {
    OrderedMap<std::string, std::int32_t> map;
    // The insertion order b, a, c differs from the sorted order, so a codec or JSON type that
    // sorted its keys would fail the checks below.
    map.Add("b", 1);
    map.Add("a", 2);
    map.Add("c", 3);
    const Bytes bytes = Serialize(map);
    const auto read = Deserialize<OrderedMap<std::string, std::int32_t>>(bytes);
    ASSERT_EQ(read.Count(), 3u);
    EXPECT_EQ(read.KeyAt(0), "b");
    EXPECT_EQ(read.KeyAt(1), "a");
    EXPECT_EQ(read.KeyAt(2), "c");
    EXPECT_EQ(Serialize(read), bytes);
    EXPECT_EQ(ToJson(map).dump(), R"({"b":1,"a":2,"c":3})");

    OrderedSet<std::string> set;
    set.Add("z");
    set.Add("y");
    const auto readSet = Deserialize<OrderedSet<std::string>>(Serialize(set));
    EXPECT_EQ(readSet.At(0), "z");
    EXPECT_EQ(readSet.At(1), "y");
}

TEST(Collections, ADuplicateKeyIsRejected) {
    // The count fills offsets 0 to 3, the first key "a" 4 to 12 and its value 13 to 16. The
    // repeated key starts at 17, which is the offset reported.
    const Bytes bytes = {0x02, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0x00,
                         0x00, 0x00, 0x61, 0x01, 0x00, 0x00, 0x00, 0xFE, 0xFF, 0xFF,
                         0xFF, 0x01, 0x00, 0x00, 0x00, 0x61, 0x02, 0x00, 0x00, 0x00};
    EXPECT_THROW_MESSAGE((Deserialize<std::map<std::string, std::int32_t>>(bytes)),
                         SerializationException, "Duplicate key in map at offset 17");
    // Two empty texts, each a four-byte zero header; the second one starts at offset 8.
    const Bytes set = {0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_THROW_MESSAGE(Deserialize<std::set<std::string>>(set), SerializationException,
                         "Duplicate element in set at offset 8");
}

TEST(Collections, AnAbsentKeyIsRejected) {
    const Bytes bytes = {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00};
    EXPECT_THROW_MESSAGE((Deserialize<std::map<std::string, std::int32_t>>(bytes)),
                         SerializationException,
                         "Absent text where a text is required at offset 4");
}

TEST(Collections, ACountTheBytesCannotHoldIsRejectedBeforeAllocating) {
    // The count is 2147483647 with one byte after it. Even an absent record needs a byte, so the
    // count is refused before memory is reserved for that many pointers.
    const Bytes bytes = {0xFF, 0xFF, 0xFF, 0x7F, 0x00};
    EXPECT_THROW_MESSAGE(
        Deserialize<std::vector<std::shared_ptr<Three>>>(bytes), SerializationException,
        "Collection count 2147483647 exceeds what the 1 bytes left can hold at offset 0");
}

TEST(EmptySlots, AreWrittenWithLengthZeroAndSkippedWhenRead) {
    // The slot still counts as a member, which makes the header 2, and its length 0 keeps Kept in
    // second place.
    EXPECT_EQ(Serialize(WithEmptySlot{6}), (Bytes{0x02, 0x00, 0x04, 0x06, 0x00, 0x00, 0x00}));
    // A writer that stored three bytes in the slot: they are skipped.
    const Bytes bytes = {0x02, 0x03, 0x04, 0xAA, 0xBB, 0xCC, 0x06, 0x00, 0x00, 0x00};
    EXPECT_EQ(Deserialize<WithEmptySlot>(bytes).Kept, 6);
}

TEST(Accessors, WriteAndReadThroughTheirFunctions) {
    const Bytes bytes = Serialize(WithAccessor{21});
    // The getter turns 21 into 42, and reading passes 42 to the setter, which halves it again.
    EXPECT_EQ(bytes, (Bytes{0x01, 0x04, 42, 0x00, 0x00, 0x00}));
    EXPECT_EQ(Deserialize<WithAccessor>(bytes).stored, 21);
}

TEST(Json, ListsMembersInDeclarationOrder) {
    Four four{1, std::nullopt, 3, {4}};
    // An absent optional is written as null, not left out. An empty slot is left out, since JSON
    // finds members by name and needs no placeholder.
    EXPECT_EQ(ToJson(four).dump(), R"({"A":1,"B":null,"C":3,"D":[4]})");
    EXPECT_EQ(ToJson(WithEmptySlot{2}).dump(), R"({"Kept":2})");
}

TEST(Json, MissingMembersKeepDefaultsAndUnknownOnesAreIgnored) {
    const auto three = FromJson<Three>(Json::parse(R"({"A":4,"Z":true})"));
    EXPECT_EQ(three.A, 4);
    EXPECT_EQ(three.C, 77);
}

TEST(Json, NonFiniteNumbersRoundTripAsTexts) {
    Nested nested;
    // JSON has no number for infinity, so the value travels as the text "-Infinity" and is turned
    // back into a double on reading.
    nested.Ratio = -std::numeric_limits<double>::infinity();
    const Json json = ToJson(nested);
    EXPECT_EQ(json["Ratio"], "-Infinity");
    EXPECT_EQ(FromJson<Nested>(json).Ratio, nested.Ratio);
}

TEST(Json, AValueOfTheWrongKindIsRejected) {
    EXPECT_THROW_MESSAGE(FromJson<Three>(Json::parse(R"({"A":"four"})")), SerializationException,
                         "Expected an integer in JSON, found string");
    // 4294967296 is 2 to the 32nd; cut to 32 bits it would silently become 0, so the range has to
    // be checked first.
    EXPECT_THROW_MESSAGE(FromJson<Three>(Json::parse(R"({"A":4294967296})")),
                         SerializationException, "JSON integer 4294967296 out of range");
    EXPECT_THROW_MESSAGE(FromJson<Three>(Json::parse("[]")), SerializationException,
                         "Expected an object in JSON, found array");
}

}  // namespace
}  // namespace Qor::Platform::Serialization
