/*
 * Pins the 16-byte binary form and the JSON text of DateTimeOffset by writing fixed values,
 * comparing the exact output and reading it back. The first cases settle the layout, the
 * parameterised suite feeds one malformed byte vector per BadDateCase to Deserialize and compares
 * the exception message, and the last case takes the type through ToJson and FromJson. Because the
 * expected bytes are literals, a matching change in writer and reader still fails here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/Exceptions.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/serialization/JsonCodec.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Serialization {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(DateTimeOffsetCodec, TheZeroDateTimeIsSixteenZeroBytes) {
    EXPECT_EQ(Serialize(DateTimeOffset()), Bytes(16, 0));
    EXPECT_TRUE(Deserialize<DateTimeOffset>(Bytes(16, 0)).EqualsExact(DateTimeOffset::MinValue));
}

TEST(DateTimeOffsetCodec, IsUtcTicksThenOffsetMinutesThenPadding) {
    // 1970-01-01T02:00+02:00 is the Unix epoch: 621355968000000000 ticks = 0x089F7FF5F7B58000.
    const DateTimeOffset value(1970, 1, 1, 2, 0, 0, TimeSpan(2, 0, 0));
    // Both numbers are little-endian: the eight tick bytes run from 0x00 up to 0x08, and 0x78 0x00
    // is 120 minutes. The ticks hold UTC, so the two hours show up in the offset alone.
    const Bytes expected = {0x00, 0x80, 0xB5, 0xF7, 0xF5, 0x7F, 0x9F, 0x08,
                            0x78, 0x00, 0,    0,    0,    0,    0,    0};
    EXPECT_EQ(Serialize(value), expected);
    const auto read = Deserialize<DateTimeOffset>(expected);
    EXPECT_TRUE(read.EqualsExact(value));
    EXPECT_EQ(read.OffsetMinutes(), 120);
}

TEST(DateTimeOffsetCodec, PaddingIsNotRead) {
    Bytes bytes(16, 0);
    // Ticks take bytes 0 to 7 and the offset bytes 8 and 9, so filling from 10 touches padding
    // alone.
    for (std::size_t i = 10; i < 16; ++i) bytes[i] = 0xEE;
    EXPECT_TRUE(Deserialize<DateTimeOffset>(bytes).EqualsExact(DateTimeOffset::MinValue));
}

struct BadDateCase {
    const char* name;
    Bytes bytes;
    const char* message;
};

class DateTimeOffsetDefects : public ::testing::TestWithParam<BadDateCase> {};

TEST_P(DateTimeOffsetDefects, AreRejected) {
    EXPECT_THROW_MESSAGE(Deserialize<DateTimeOffset>(GetParam().bytes), SerializationException,
                         GetParam().message);
}

// Byte 7 set to 0x40 gives 2^62 ticks. 0x49 0x03 is 0x0349 = 841 minutes, one past 14 * 60 = 840.
// 0xC4 0xFF is -60 as a signed 16-bit value, which at tick zero puts the clock an hour before year
// one. The ten bytes of Short show that padding must be present even though its values are
// ignored.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, DateTimeOffsetDefects,
    ::testing::Values(
        // 3155378976000000000 ticks, one past 9999-12-31T23:59:59.9999999.
        BadDateCase{"TicksPastTheLastDay",
                    {0x00, 0x40, 0x37, 0xF4, 0x75, 0x28, 0xCA, 0x2B, 0, 0, 0, 0, 0, 0, 0, 0},
                    "Date-time ticks 3155378976000000000 out of range at offset 0"},
        BadDateCase{"KindBitsSet",
                    {0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0},
                    "Date-time ticks 4611686018427387904 out of range at offset 0"},
        BadDateCase{"OffsetBeyond14Hours",
                    {0, 0, 0, 0, 0, 0, 0, 0, 0x49, 0x03, 0, 0, 0, 0, 0, 0},
                    "Date-time offset of 841 minutes out of range at offset 0"},
        BadDateCase{"ClockTimeBeforeYearOne",
                    {0, 0, 0, 0, 0, 0, 0, 0, 0xC4, 0xFF, 0, 0, 0, 0, 0, 0},
                    "Date-time clock time out of range at offset 0"},
        BadDateCase{"Short",
                    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                    "Unexpected end of data (6 bytes needed, 0 left) at offset 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTimeOffsetCodec, JsonIsTheRoundTripText) {
    const DateTimeOffset value(2026, 3, 29, 0, 0, 0, TimeSpan(1, 0, 0));
    EXPECT_EQ(ToJson(value), "2026-03-29T00:00:00.0000000+01:00");
    EXPECT_TRUE(FromJson<DateTimeOffset>(ToJson(value)).EqualsExact(value));
    EXPECT_THROW_MESSAGE(FromJson<DateTimeOffset>(Json("yesterday")), SerializationException,
                         "Invalid date-time \"yesterday\" in JSON");
}

}  // namespace
}  // namespace Qor::Platform::Serialization
