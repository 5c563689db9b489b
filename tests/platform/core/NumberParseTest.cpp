/*
 * Reads numbers from text with TryParseDouble, TryParseInt64 and TryParseInt32, which report
 * success as a bool and store the result through a reference. Tables of accepted texts are
 * compared by value, and tables of rejected ones must return false without touching the output.
 * Output variables in the tests start at 42, so a stray write on failure shows up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct DoubleParseCase {
    const char* text;
    double value;
};

class DoublesAccepted : public ::testing::TestWithParam<DoubleParseCase> {};

TEST_P(DoublesAccepted, ReadAsTheNearestDouble) {
    const auto& c = GetParam();
    // No row expects 42, so a call that returned true without storing anything would fail.
    double value = 42;
    ASSERT_TRUE(TryParseDouble(c.text, value));
    EXPECT_EQ(value, c.value);
    // -0.0 == 0.0 is true, so the comparison above cannot tell the two apart; "-0" and "-1e-400"
    // need the sign bit checked.
    EXPECT_EQ(std::signbit(value), std::signbit(c.value));
}

// Values out of range are still accepted: too large becomes infinity and too small becomes zero,
// both keeping the sign. Commas in the integer part are skipped, so "1,000e-3" is 1000 times
// 0.001. 9007199254740993 lies halfway between two doubles and goes to the even one.
INSTANTIATE_TEST_SUITE_P(
    InvariantTexts, DoublesAccepted,
    ::testing::Values(DoubleParseCase{"0", 0.0}, DoubleParseCase{"-0", -0.0},
                      DoubleParseCase{"-123", -123.0}, DoubleParseCase{"+5", 5.0},
                      DoubleParseCase{"  123  ", 123.0}, DoubleParseCase{"\t1.5\r\n", 1.5},
                      DoubleParseCase{"0.1", 0.1}, DoubleParseCase{".5", 0.5},
                      DoubleParseCase{"5.", 5.0}, DoubleParseCase{"1,234.5", 1234.5},
                      DoubleParseCase{"1,234,567", 1234567.0},
                      DoubleParseCase{"1,2,3", 123.0},  // groups are not counted
                      DoubleParseCase{"1,", 1.0}, DoubleParseCase{"1e3", 1000.0},
                      DoubleParseCase{"1E3", 1000.0}, DoubleParseCase{"1.5e-3", 0.0015},
                      DoubleParseCase{"-1.5E+3", -1500.0}, DoubleParseCase{"1,000e-3", 1.0},
                      DoubleParseCase{"9007199254740993", 9007199254740992.0},  // nearest, even
                      DoubleParseCase{"1.7976931348623157E+308", 1.7976931348623157e308},
                      DoubleParseCase{"4.9e-324", 4.9406564584124654e-324},
                      DoubleParseCase{"1e400", kInfinity},  // beyond the range
                      DoubleParseCase{"-1e400", -kInfinity}, DoubleParseCase{"1e-400", 0.0},
                      DoubleParseCase{"-1e-400", -0.0}, DoubleParseCase{"Infinity", kInfinity},
                      DoubleParseCase{" -Infinity ", -kInfinity},
                      DoubleParseCase{"+infinity", kInfinity},
                      DoubleParseCase{"INFINITY", kInfinity}));

// Kept out of the table because NaN compares unequal even to itself. The sign and the case of the
// letters do not matter.
TEST(TryParseDouble, ReadsNotANumber) {
    for (const char* text : {"NaN", " nan ", "-NaN", "+NAN"}) {
        double value = 42;
        ASSERT_TRUE(TryParseDouble(text, value)) << text;
        EXPECT_TRUE(std::isnan(value)) << text;
    }
}

class DoublesRejected : public ::testing::TestWithParam<const char*> {};

TEST_P(DoublesRejected, LeaveTheValueUntouched) {
    double value = 42;
    EXPECT_FALSE(TryParseDouble(GetParam(), value));
    EXPECT_EQ(value, 42);
}

// A comma needs a digit before it and may not follow the point, which rules out ",1" and "1.5,3".
// "0x10", "inf" and "nan(1)" are listed because strtod would take them, and the last row holds
// bytes outside ASCII.
INSTANTIATE_TEST_SUITE_P(NotOneNumber, DoublesRejected,
                         ::testing::Values("", "   ", "abc", "1e", "1e+", "e5", ".", "+", "-",
                                           "1..2", "1.2.3", ",1", "1 2", "1.5,3", "0x10", "inf",
                                           "nan(1)", "1.5f", "--1", "+-1", "1e5e7", "Infinityx",
                                           "1 e5", "1_000", "\xD9\xA1"));

struct IntegerParseCase {
    const char* text;
    std::int64_t value;
};

class Int64Accepted : public ::testing::TestWithParam<IntegerParseCase> {};

TEST_P(Int64Accepted, ReadExactly) {
    std::int64_t value = 42;
    ASSERT_TRUE(TryParseInt64(GetParam().text, value));
    EXPECT_EQ(value, GetParam().value);
}

// The negative limit has a magnitude one above the positive one, so it cannot be read as a
// positive int64_t and then negated. Leading zeros do not mean octal: "00012" is 12.
INSTANTIATE_TEST_SUITE_P(
    InvariantTexts, Int64Accepted,
    ::testing::Values(
        IntegerParseCase{"0", 0}, IntegerParseCase{"-0", 0}, IntegerParseCase{"+7", 7},
        IntegerParseCase{" 42\t", 42}, IntegerParseCase{"00012", 12},
        IntegerParseCase{"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        IntegerParseCase{"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}));

class Int64Rejected : public ::testing::TestWithParam<const char*> {};

TEST_P(Int64Rejected, LeaveTheValueUntouched) {
    std::int64_t value = 42;
    EXPECT_FALSE(TryParseInt64(GetParam(), value));
    EXPECT_EQ(value, 42);
}

// Stricter than the double parser: commas, a point or an exponent are refused even where the value
// is whole, as in "1.0" or "1e3". The limits are tested one step beyond each end, and with a
// number too long for 64 bits.
INSTANTIATE_TEST_SUITE_P(NotOneIntegerOrTooLarge, Int64Rejected,
                         ::testing::Values("", " ", "+", "-", "9223372036854775808",
                                           "-9223372036854775809", "99999999999999999999999", "1.0",
                                           "1,000", "1e3", "0x1", "12a", "1 2", "--1", "Infinity"));

TEST(TryParseInt32, AcceptsItsRangeOnly) {
    std::int32_t value = 42;
    EXPECT_TRUE(TryParseInt32("2147483647", value));
    EXPECT_EQ(value, 2147483647);
    EXPECT_TRUE(TryParseInt32(" -2147483648 ", value));
    EXPECT_EQ(value, std::numeric_limits<std::int32_t>::min());
    // Set again because the accepted texts have overwritten it; the check at the end then covers
    // all three rejected calls.
    value = 42;
    // This and the next text would fit an int64_t, so they fail only on the 32-bit range.
    EXPECT_FALSE(TryParseInt32("2147483648", value));
    EXPECT_FALSE(TryParseInt32("-2147483649", value));
    EXPECT_FALSE(TryParseInt32("12.5", value));
    EXPECT_EQ(value, 42);
}

}  // namespace
}  // namespace Qor::Platform
