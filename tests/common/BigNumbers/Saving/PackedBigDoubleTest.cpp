/*
 * Pins down how a BigDouble is stored: as an optional packed record, as sixteen raw bytes and as
 * JSON. A packed record holds its number of members, then a length byte for each member, then the
 * members' bytes in the same order. Of1500 is the reference for both binary forms, since the raw
 * form equals the packed record without its three header bytes. The reading tests vary the header
 * to show that the stated lengths decide where the next member, and the next value in the stream,
 * begins.
 */
#include "common/BigNumbers/Saving/PackedBigDouble.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "common/BigNumbers/Saving/BigDoubleSaveForm.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/serialization/JsonCodec.h"
#include "tests/support/Assertions.h"

namespace Qor::BigNumbers {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Packed = std::optional<PackedBigDouble>;
namespace S = Platform::Serialization;
using PackedBigNumberExtensions::ToBigNumber;
using PackedBigNumberExtensions::ToPackedBigNumber;

const Bytes Of1500 = {0x02, 0x08, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8,
                      0x3F, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

TEST(PackedBigDoubleForm, Of1500IsNineteenBytes) {
    EXPECT_EQ(S::Serialize(Packed(ToPackedBigNumber(BigDouble(1500.0)))), Of1500);
    EXPECT_EQ(ToBigNumber(S::Deserialize<Packed>(Of1500)), BigDouble(1500.0));
}

// FF in place of the member count means an empty optional. A count of 0 is different: it reads as
// a record that exists and whose members are zero.
TEST(PackedBigDoubleForm, NoRecordIsFFAndConvertsToZero) {
    EXPECT_EQ(S::Serialize(Packed()), Bytes{0xFF});
    const Packed read = S::Deserialize<Packed>(Bytes{0xFF});
    EXPECT_EQ(read, std::nullopt);
    EXPECT_EQ(ToBigNumber(read), BigDouble::Zero);
}

struct PackedReadCase {
    const char* name;
    Bytes bytes;
    double mantissa;
    std::int64_t exponent;
};

class PackedBigDoubleReading : public ::testing::TestWithParam<PackedReadCase> {};

// Each case is followed in the stream by the byte 7F, which must be the next byte read.
TEST_P(PackedBigDoubleReading, ReadsTheMembersWithinTheirLengths) {
    Bytes stream = GetParam().bytes;
    stream.push_back(0x7F);
    Platform::Serialization::BinaryReader reader(stream);
    Packed value;
    S::Codec<Packed>::Read(reader, value);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Mantissa, GetParam().mantissa);
    EXPECT_EQ(value->Exponent, GetParam().exponent);
    EXPECT_EQ(reader.ReadByte(), 0x7F);
}

// A member that the header leaves out, or gives length 0, keeps the value 0. ThirdMemberSkipped
// jumps over the 5 bytes AA to EE, and LongMantissa takes 8 of its 10 mantissa bytes and jumps
// over 11 22 before it reads the exponent 4.
INSTANTIATE_TEST_SUITE_P(
    VersionsAndLengths, PackedBigDoubleReading,
    ::testing::Values(
        PackedReadCase{"ThirdMemberSkipped",
                       {0x03, 0x08, 0x08, 0x05, 0, 0, 0, 0,    0,    0,    0xF8, 0x3F, 3,
                        0,    0,    0,    0,    0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE},
                       1.5,
                       3},
        PackedReadCase{"OnlyMantissa", {0x01, 0x08, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 1.5, 0},
        PackedReadCase{"NoMembers", {0x00}, 0, 0},
        PackedReadCase{"MantissaOfLengthZero", {0x02, 0x00, 0x08, 3, 0, 0, 0, 0, 0, 0, 0}, 0, 3},
        // A longer member than the 8 bytes the reader knows: the rest of it is skipped.
        PackedReadCase{
            "LongMantissa",
            {0x02, 0x0A, 0x08, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x11, 0x22, 4, 0, 0, 0, 0, 0, 0, 0},
            1.5,
            4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedBigDoubleForm, AMemberShorterThanItsValueIsARejection) {
    // The mantissa stated as 4 bytes cannot hold a double: never read from the exponent's bytes.
    const Bytes bytes = {0x02, 0x04, 0x08, 0, 0, 0xF8, 0x3F, 3, 0, 0, 0, 0, 0, 0, 0};
    // The three header bytes put the mantissa at offset 3. The limit is the 4 bytes stated for the
    // member, although 12 bytes remain in the stream.
    EXPECT_THROW_MESSAGE(S::Deserialize<Packed>(bytes), Platform::SerializationException,
                         "Unexpected end of data (8 bytes needed, 4 left) at offset 3");
}

TEST(PackedBigDoubleForm, AStreamEndingInsideTheRecordIsARejection) {
    // Twelve bytes cover the header, the whole mantissa and one byte of the exponent.
    const Bytes bytes(Of1500.begin(), Of1500.begin() + 12);
    EXPECT_THROW(S::Deserialize<Packed>(bytes), Platform::SerializationException);
}

class PackedBigDoubleRoundTrip : public ::testing::TestWithParam<BigDouble> {};

TEST_P(PackedBigDoubleRoundTrip, GivesTheValueBackExactly) {
    const BigDouble value = GetParam();
    const BigDouble back =
        ToBigNumber(S::Deserialize<Packed>(S::Serialize(Packed(ToPackedBigNumber(value)))));
    // NaN is unequal to itself, so it needs its own check. The other values are compared part by
    // part, which demands the same mantissa and the same exponent.
    if (BigDouble::IsNaN(value)) {
        EXPECT_TRUE(BigDouble::IsNaN(back));
    } else {
        EXPECT_EQ(back.Mantissa(), value.Mantissa());
        EXPECT_EQ(back.Exponent(), value.Exponent());
    }
}

INSTANTIATE_TEST_SUITE_P(NormalisedZeroAndNonFinite, PackedBigDoubleRoundTrip,
                         ::testing::Values(BigDouble(1500.0), BigDouble(-2.5, 400), BigDouble::Zero,
                                           BigDouble(9.999999999, -9000000000000000000),
                                           BigDouble::PositiveInfinity, BigDouble::NegativeInfinity,
                                           BigDouble::NaN));

TEST(BigDoubleSaveForm, IsSixteenRawBytesMantissaThenExponent) {
    const Bytes bytes = S::Serialize(BigDouble(1500.0));
    EXPECT_EQ(bytes, Bytes(Of1500.begin() + 3, Of1500.end()));
    EXPECT_EQ(S::Deserialize<BigDouble>(bytes), BigDouble(1500.0));
}

TEST(BigDoubleSaveForm, ReadsAMantissaOutsideOneToTenNormalised) {
    // 15 x 10^2 stored unnormalised reads as 1.5 x 10^3.
    const Bytes bytes = {0, 0, 0, 0, 0, 0, 0x2E, 0x40, 2, 0, 0, 0, 0, 0, 0, 0};
    const BigDouble read = S::Deserialize<BigDouble>(bytes);
    EXPECT_EQ(read.Mantissa(), 1.5);
    EXPECT_EQ(read.Exponent(), 3);
}

// JSON has no number for infinity, so that mantissa is written as a string. Reading goes by member
// name, so the order of members is free, and a missing member counts as zero.
TEST(BigDoubleSaveForm, IsAnObjectOfMantissaAndExponentInJson) {
    EXPECT_EQ(S::ToJson(BigDouble(1500.0)).dump(), R"({"Mantissa":1.5,"Exponent":3})");
    EXPECT_EQ(S::ToJson(BigDouble::PositiveInfinity)["Mantissa"], "Infinity");
    const BigDouble read =
        S::FromJson<BigDouble>(S::Json::parse(R"({"Exponent":2,"Mantissa":15})"));
    EXPECT_EQ(read.Mantissa(), 1.5);
    EXPECT_EQ(read.Exponent(), 3);
    EXPECT_EQ(S::FromJson<BigDouble>(S::Json::parse("{}")), BigDouble::Zero);
    EXPECT_THROW_MESSAGE(S::FromJson<BigDouble>(S::Json::parse("[1.5, 3]")),
                         Platform::SerializationException,
                         "Expected an object in JSON, found array");
    // A fractional exponent is rejected, not cut down to 0.
    EXPECT_THROW_MESSAGE(S::FromJson<BigDouble>(S::Json::parse(R"({"Exponent":0.5})")),
                         Platform::SerializationException,
                         "Expected an integer in JSON, found number");
}

}  // namespace
}  // namespace Qor::BigNumbers
