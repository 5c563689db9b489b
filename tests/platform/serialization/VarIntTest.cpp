/*
 * Checks the low-level pieces that record headers are built from: variable-length integers, member
 * lengths, sections and collection counts. A first byte from 0x80 to 0x87 is a code that states
 * the width and sign of the integer after it; other first bytes are the value itself. Tables of
 * boundary values run through writer and reader, and further tables cover codes that are only read
 * and inputs that must fail. The length and count checks then show how stated sizes are held to
 * the bytes left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Serialization {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct VarIntCase {
    std::int32_t value;
    Bytes bytes;
};

class VarIntWriting : public ::testing::TestWithParam<VarIntCase> {};

// Compares the written bytes first, then reads the expected bytes back, so a longer form that
// still decodes correctly would fail too.
TEST_P(VarIntWriting, TakesTheShortestFormOfItsRange) {
    BinaryWriter writer;
    writer.WriteVarInt32(GetParam().value);
    EXPECT_EQ(writer.Bytes(), GetParam().bytes);

    BinaryReader reader(GetParam().bytes);
    EXPECT_EQ(reader.ReadVarInt32(), GetParam().value);
    EXPECT_TRUE(reader.AtEnd());
}

// One byte covers -120 to 127. The values -128 to -121 would look like the codes 0x80 to 0x87, so
// they take the code 0x86 and a second byte. 128 exceeds a signed byte and moves to 0x84 with two
// bytes, 32768 to 0x82 with four. The minimum is spelled as a subtraction because 2147483648 does
// not fit an int.
INSTANTIATE_TEST_SUITE_P(
    RangeBoundaries, VarIntWriting,
    ::testing::Values(VarIntCase{0, {0x00}}, VarIntCase{127, {0x7F}}, VarIntCase{-120, {0x88}},
                      VarIntCase{-121, {0x86, 0x87}}, VarIntCase{-128, {0x86, 0x80}},
                      VarIntCase{-129, {0x84, 0x7F, 0xFF}}, VarIntCase{128, {0x84, 0x80, 0x00}},
                      VarIntCase{32767, {0x84, 0xFF, 0x7F}}, VarIntCase{-32768, {0x84, 0x00, 0x80}},
                      VarIntCase{32768, {0x82, 0x00, 0x80, 0x00, 0x00}},
                      VarIntCase{-32769, {0x82, 0xFF, 0x7F, 0xFF, 0xFF}},
                      VarIntCase{2147483647, {0x82, 0xFF, 0xFF, 0xFF, 0x7F}},
                      VarIntCase{-2147483647 - 1, {0x82, 0x00, 0x00, 0x00, 0x80}}));

struct ReaderOnlyCase {
    const char* name;
    Bytes bytes;
    std::int32_t value;
};

// The writing cases use just the signed codes 0x82, 0x84 and 0x86, but a reader has to accept the
// eight-byte and unsigned ones as well.
class VarIntReaderOnlyCodes : public ::testing::TestWithParam<ReaderOnlyCase> {};

TEST_P(VarIntReaderOnlyCodes, AreReadWithTheirWidth) {
    BinaryReader reader(GetParam().bytes);
    EXPECT_EQ(reader.ReadVarInt32(), GetParam().value);
    EXPECT_TRUE(reader.AtEnd());
}

// Even codes are signed and odd ones unsigned, with widths of 8, 4, 2 and 1 bytes from 0x80
// upwards. The same byte 0xFF is therefore -1 after 0x86 and 255 after 0x87.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, VarIntReaderOnlyCodes,
    ::testing::Values(
        ReaderOnlyCase{"Int64", {0x80, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -2},
        ReaderOnlyCase{"UInt64", {0x81, 0x05, 0, 0, 0, 0, 0, 0, 0}, 5},
        ReaderOnlyCase{"Int32", {0x82, 0x05, 0, 0, 0}, 5},
        ReaderOnlyCase{"UInt32", {0x83, 0xFF, 0xFF, 0xFF, 0x7F}, 2147483647},
        ReaderOnlyCase{"Int16", {0x84, 0x05, 0x00}, 5},
        ReaderOnlyCase{"UInt16", {0x85, 0xFF, 0xFF}, 65535},
        ReaderOnlyCase{"Int8", {0x86, 0xFF}, -1}, ReaderOnlyCase{"UInt8", {0x87, 0xFF}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadVarIntCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class VarIntDefects : public ::testing::TestWithParam<BadVarIntCase> {};

TEST_P(VarIntDefects, AreRejected) {
    BinaryReader reader(GetParam().bytes);
    EXPECT_THROW_MESSAGE(reader.ReadVarInt32(), SerializationException, GetParam().message);
}

// The 64-bit cases lie one step outside the range, at 2147483648 and -2147483649. UInt64TopBit has
// zeros in its low 32 bits, so cutting it down would give a plausible 0. A range error names the
// offset of the code, a short value the offset just after it.
INSTANTIATE_TEST_SUITE_P(
    OutOfRangeOrShort, VarIntDefects,
    ::testing::Values(
        BadVarIntCase{"Int64AboveInt32",
                      {0x80, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0},
                      "Variable-length integer out of the 32-bit range at offset 0"},
        BadVarIntCase{"Int64BelowInt32",
                      {0x80, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF},
                      "Variable-length integer out of the 32-bit range at offset 0"},
        BadVarIntCase{"UInt64AboveInt32",
                      {0x81, 0x00, 0x00, 0x00, 0x80, 0, 0, 0, 0},
                      "Variable-length integer out of the 32-bit range at offset 0"},
        BadVarIntCase{"UInt64TopBit",
                      {0x81, 0, 0, 0, 0, 0, 0, 0, 0x80},
                      "Variable-length integer out of the 32-bit range at offset 0"},
        BadVarIntCase{"UInt32AboveInt32",
                      {0x83, 0x00, 0x00, 0x00, 0x80},
                      "Variable-length integer out of the 32-bit range at offset 0"},
        BadVarIntCase{"Empty", {}, "Unexpected end of data (1 bytes needed, 0 left) at offset 0"},
        BadVarIntCase{"ShortInt32",
                      {0x82, 0x01, 0x02},
                      "Unexpected end of data (4 bytes needed, 2 left) at offset 1"},
        BadVarIntCase{"ShortInt16",
                      {0x84, 0x01},
                      "Unexpected end of data (2 bytes needed, 1 left) at offset 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MemberLength, MustBeNonNegativeAndFitTheBytesLeft) {
    // 0x86 announces a signed byte, and 0xFB is -5.
    const Bytes negative = {0x86, 0xFB};
    BinaryReader first(negative);
    EXPECT_THROW_MESSAGE(first.ReadLength(), SerializationException,
                         "Negative member length -5 at offset 0");

    const Bytes tooLong = {0x03, 0xAA, 0xBB};
    BinaryReader second(tooLong);
    EXPECT_THROW_MESSAGE(second.ReadLength(), SerializationException,
                         "Member length 3 exceeds the 2 bytes left at offset 0");

    const Bytes fits = {0x02, 0xAA, 0xBB};
    BinaryReader third(fits);
    // A length equal to the bytes left is accepted: the limit is inclusive, and it is taken after
    // the length itself has been read.
    EXPECT_EQ(third.ReadLength(), 2u);
}

TEST(Section, ConfinesAMemberToItsStatedBytes) {
    const Bytes bytes = {0x01, 0x02, 0x03, 0x04};
    BinaryReader reader(bytes);
    reader.ReadByte();
    BinaryReader section = reader.ReadSection(2);
    // Taking the section moves the outer reader past both bytes at once, from 1 to 3, however much
    // of the section is read later.
    EXPECT_EQ(reader.Offset(), 3u);
    EXPECT_EQ(section.ReadByte(), 0x02);
    // Byte 0x04 follows in the data but lies outside the section. The offset 2 is counted from the
    // start of the whole data, not of the section.
    EXPECT_THROW_MESSAGE(section.ReadInt16(), SerializationException,
                         "Unexpected end of data (2 bytes needed, 1 left) at offset 2");
    EXPECT_EQ(reader.ReadByte(), 0x04);
}

TEST(CollectionCount, IsBoundedByTheBytesLeft) {
    // Four elements of at least 4 bytes cannot fit in the 12 bytes after the count.
    Bytes bytes = {0x04, 0x00, 0x00, 0x00};
    bytes.resize(16, 0);
    BinaryReader reader(bytes);
    // The argument is the least size of one element: 4 elements of 4 bytes need 16, and 12 are
    // left.
    EXPECT_THROW_MESSAGE(reader.ReadCount(4), SerializationException,
                         "Collection count 4 exceeds what the 12 bytes left can hold at offset 0");

    BinaryReader fits(bytes);
    // With a least size of 3 the same count needs exactly 12 bytes and passes.
    EXPECT_EQ(fits.ReadCount(3), std::optional<std::size_t>(4));

    const Bytes absent = {0xFF, 0xFF, 0xFF, 0xFF};
    BinaryReader none(absent);
    // A count of -1 means an absent collection and is not an error; other negative counts, such as
    // -2 below, are rejected.
    EXPECT_EQ(none.ReadCount(1), std::nullopt);

    const Bytes negative = {0xFE, 0xFF, 0xFF, 0xFF};
    BinaryReader bad(negative);
    EXPECT_THROW_MESSAGE(bad.ReadCount(1), SerializationException,
                         "Invalid collection count -2 at offset 0");
}

}  // namespace
}  // namespace Qor::Platform::Serialization
