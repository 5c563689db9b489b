/*
 * Pins down a duration held as a signed 64-bit count of 100-nanosecond ticks: building it from
 * fractional units or components, splitting it up again, arithmetic, and text in standard and
 * custom formats. The value tables state raw ticks, so one side of each comparison does not depend
 * on the conversion being tested. The limits of the range recur throughout, because a result
 * beyond them must throw and not wrap around. The negative side reaches one tick further than the
 * positive one, which gives MinValue cases of its own.
 */
#include "platform/core/TimeSpan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

// The same text comes with two exception types: ArgumentOutOfRangeException from the component
// constructors, OverflowException from the unit conversions and from addition and subtraction.
constexpr const char* tooLong = "TimeSpan overflowed because the duration is too long.";

TEST(TimeSpan, TickConstantsAre100Nanoseconds) {
    // 10'000 ticks of 100 ns are one millisecond. The larger units follow by factors of 1000, 60,
    // 60 and 24.
    EXPECT_EQ(TimeSpan::TicksPerMillisecond, 10'000);
    EXPECT_EQ(TimeSpan::TicksPerSecond, 10'000'000);
    EXPECT_EQ(TimeSpan::TicksPerMinute, 600'000'000);
    EXPECT_EQ(TimeSpan::TicksPerHour, 36'000'000'000);
    EXPECT_EQ(TimeSpan::TicksPerDay, 864'000'000'000);
    EXPECT_EQ(TimeSpan::MaxValue.Ticks(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(TimeSpan::MinValue.Ticks(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(TimeSpan::Zero.Ticks(), 0);
    EXPECT_EQ(TimeSpan().Ticks(), 0);
}

// ---- conversions from a number of units: to the nearest millisecond, halves away from zero

struct UnitsCase {
    // One of ms, s, min and h; FromUnits takes any other text as days.
    const char* unit;
    double value;
    // The expected result. Rows of the overflow table put 0 here, which their test does not read.
    std::int64_t ticks;
};

TimeSpan FromUnits(const UnitsCase& c) {
    const std::string unit = c.unit;
    if (unit == "ms") return TimeSpan::FromMilliseconds(c.value);
    if (unit == "s") return TimeSpan::FromSeconds(c.value);
    if (unit == "min") return TimeSpan::FromMinutes(c.value);
    if (unit == "h") return TimeSpan::FromHours(c.value);
    return TimeSpan::FromDays(c.value);
}

class TimeSpanFromUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(TimeSpanFromUnits, RoundsToTheNearestMillisecondHalvesAwayFromZero) {
    // Results are whole milliseconds, so the expected ticks are multiples of 10'000: 2.5 ms
    // becomes 3 ms or 30'000 ticks, and 0.25 ms becomes 0.
    EXPECT_EQ(FromUnits(GetParam()).Ticks(), GetParam().ticks);
}

// The fractions are exact binary fractions, so each row tests the rounding rule itself.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanFromUnits,
    ::testing::Values(UnitsCase{"s", 1.5, 15'000'000},
                      UnitsCase{"s", 0.0625, 630'000},       // 62.5 ms: up, not to even (62)
                      UnitsCase{"s", -0.0625, -630'000},     // -62.5 ms: away from zero, not -62
                      UnitsCase{"s", 0.1875, 1'880'000},     // 187.5 ms
                      UnitsCase{"s", 0.0009765625, 10'000},  // 0.9765625 ms -> 1 ms
                      UnitsCase{"s", 0.00048828125, 0},      // 0.48828125 ms -> 0
                      UnitsCase{"s", -0.00048828125, 0},
                      UnitsCase{"ms", 0.49999999999999994,
                                0},  // just under a half: 0.5 added would give 1
                      UnitsCase{"ms", 2.5, 30'000}, UnitsCase{"ms", -2.5, -30'000},
                      UnitsCase{"ms", 0.25, 0},
                      UnitsCase{"ms", 922'337'203'685'477.0, 9'223'372'036'854'770'000},
                      UnitsCase{"min", 0.5, 300'000'000},
                      UnitsCase{"min", 1.0 / 128, 4'690'000},  // 468.75 ms -> 469 ms
                      UnitsCase{"h", 1.5, 54'000'000'000}, UnitsCase{"d", -0.25, -216'000'000'000},
                      UnitsCase{"d", 10'675'199.0, 9'223'371'936'000'000'000}));

TEST(TimeSpan, NotANumberIsAnArgumentError) {
    EXPECT_THROW_MESSAGE(TimeSpan::FromSeconds(std::nan("")), ArgumentException,
                         "TimeSpan does not accept floating point Not-a-Number values.");
    // The parameter name is checked with a hand-written catch, because the macro is given just a
    // type and a message.
    try {
        TimeSpan::FromMinutes(std::nan(""));
        // Reached only if nothing was thrown; without this line the test would then pass silently.
        ADD_FAILURE() << "no error";
    } catch (const ArgumentException& error) {
        EXPECT_EQ(error.ParamName(), "minutes");
    }
}

class TimeSpanFromUnitsOverflow : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(TimeSpanFromUnitsOverflow, IsAnOverflowError) {
    EXPECT_THROW_MESSAGE(FromUnits(GetParam()), OverflowException, tooLong);
}

// 922'337'203'685'478 ms would be 9'223'372'036'854'780'000 ticks, beyond the maximum of
// 9'223'372'036'854'775'807, while one millisecond less is accepted in the table above. In the
// same way 10'675'199 days fit and 10'675'200 do not. Infinity counts as too long, not as
// Not-a-Number.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanFromUnitsOverflow,
    ::testing::Values(UnitsCase{"ms", 922'337'203'685'478.0, 0},
                      UnitsCase{"ms", -922'337'203'685'478.0, 0}, UnitsCase{"s", 1e300, 0},
                      UnitsCase{"s", std::numeric_limits<double>::infinity(), 0},
                      UnitsCase{"s", -std::numeric_limits<double>::infinity(), 0},
                      UnitsCase{"d", 10'675'200.0, 0}));

TEST(TimeSpan, ComponentConstructorsAddMixedSigns) {
    // The parts are summed with their signs, so one hour and minus thirty minutes make half an
    // hour.
    EXPECT_EQ(TimeSpan(1, -30, 0), TimeSpan::FromMinutes(30));
    // 51 hours, 4 minutes and 5 seconds are 183'845 s, and 6 ms add 60'000 ticks. The LL suffix
    // keeps the product in 64 bits, as it would not fit an int.
    EXPECT_EQ(TimeSpan(2, 3, 4, 5, 6).Ticks(),
              ((2LL * 24 + 3) * 3600 + 4 * 60 + 5) * 10'000'000 + 60'000);
    // This is the last whole millisecond in range. The next line asks for one more, which would
    // pass MaxValue by 4'193 ticks.
    EXPECT_EQ(TimeSpan(10'675'199, 2, 48, 5, 477).Ticks(), 9'223'372'036'854'770'000);
    EXPECT_THROW_MESSAGE(TimeSpan(10'675'199, 2, 48, 5, 478), ArgumentOutOfRangeException, tooLong);
    EXPECT_THROW_MESSAGE(TimeSpan(-10'675'200, 0, 0, 0), ArgumentOutOfRangeException, tooLong);
}

// ---- components and totals

struct ComponentsCase {
    std::int64_t ticks;
    int days, hours, minutes, seconds, milliseconds;
};

class TimeSpanComponents : public ::testing::TestWithParam<ComponentsCase> {};

TEST_P(TimeSpanComponents, AreTruncatedTowardZeroWithTheSign) {
    const auto& c = GetParam();
    const TimeSpan span(c.ticks);
    // Each component is what is left once the larger units are taken out, and it carries the sign
    // of the span. -90 s gives -1 minute and -30 seconds, not -2 minutes and 30 seconds.
    EXPECT_EQ(span.Days(), c.days);
    EXPECT_EQ(span.Hours(), c.hours);
    EXPECT_EQ(span.Minutes(), c.minutes);
    EXPECT_EQ(span.Seconds(), c.seconds);
    EXPECT_EQ(span.Milliseconds(), c.milliseconds);
}

// In the row of 9'359'123'456'789 ticks, 10 days leave 719'123'456'789, 19 hours leave
// 35'123'456'789, 58 minutes leave 323'456'789 and 32 seconds leave 3'456'789. That is 345 ms, and
// the last 6'789 ticks show up in no component.
INSTANTIATE_TEST_SUITE_P(
    Table, TimeSpanComponents,
    ::testing::Values(
        ComponentsCase{0, 0, 0, 0, 0, 0},
        ComponentsCase{9'999, 0, 0, 0, 0, 0},              // under a millisecond
        ComponentsCase{1'080'000'000'000, 1, 6, 0, 0, 0},  // 30 h
        ComponentsCase{-900'000'000, 0, 0, -1, -30, 0},    // -90 s
        ComponentsCase{9'359'123'456'789, 10, 19, 58, 32, 345},
        ComponentsCase{std::numeric_limits<std::int64_t>::max(), 10'675'199, 2, 48, 5, 477},
        ComponentsCase{std::numeric_limits<std::int64_t>::min(), -10'675'199, -2, -48, -5, -477}));

TEST(TimeSpan, TotalsAreFractionalUnits) {
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(1.5).TotalSeconds(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(1.5).TotalMilliseconds(), 1500.0);
    EXPECT_DOUBLE_EQ(TimeSpan::FromSeconds(90).TotalMinutes(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan::FromMinutes(-90).TotalHours(), -1.5);
    // A total is the whole duration in one unit, so 36 hours are 1.5 days, where Days() would give
    // 1.
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
    EXPECT_DOUBLE_EQ(TimeSpan(5'000).TotalMilliseconds(), 0.5);  // ticks below a millisecond count
}

// ---- arithmetic

TEST(TimeSpan, ArithmeticAndComparison) {
    const TimeSpan a = TimeSpan::FromSeconds(90);
    const TimeSpan b = TimeSpan::FromSeconds(30);
    EXPECT_EQ(a + b, TimeSpan::FromMinutes(2));
    EXPECT_EQ(b - a, TimeSpan::FromMinutes(-1));
    EXPECT_EQ(-a, TimeSpan::FromSeconds(-90));
    EXPECT_EQ((b - a).Duration(), TimeSpan::FromMinutes(1));
    TimeSpan sum = a;
    sum += b;
    sum -= TimeSpan(1);
    // Two minutes are 1'200'000'000 ticks. One tick less must survive, so arithmetic does not
    // round to milliseconds as the conversions from units do.
    EXPECT_EQ(sum.Ticks(), 1'199'999'999);
    EXPECT_LT(b, a);
    EXPECT_GT(TimeSpan::Zero, TimeSpan(-1));
    EXPECT_NE(a, b);
}

TEST(TimeSpan, ArithmeticBeyondTheRangeIsAnOverflowError) {
    EXPECT_THROW_MESSAGE(TimeSpan::MaxValue + TimeSpan(1), OverflowException, tooLong);
    EXPECT_THROW_MESSAGE(TimeSpan::MinValue - TimeSpan(1), OverflowException, tooLong);
    // The result would be one tick more than MaxValue. Negating MinValue and taking its Duration
    // fail for the same reason, but with messages of their own.
    EXPECT_THROW_MESSAGE(TimeSpan::Zero - TimeSpan::MinValue, OverflowException, tooLong);
    EXPECT_THROW_MESSAGE(-TimeSpan::MinValue, OverflowException,
                         "Negating the minimum value of a twos complement number is invalid.");
    EXPECT_THROW_MESSAGE(
        TimeSpan::MinValue.Duration(), OverflowException,
        "The duration cannot be returned for TimeSpan.MinValue because the absolute "
        "value of TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    // One tick above MinValue the magnitude is exactly MaxValue, so this is the most negative span
    // that has a Duration.
    EXPECT_EQ((TimeSpan::MinValue + TimeSpan(1)).Duration(), TimeSpan::MaxValue);
    EXPECT_EQ(TimeSpan::MaxValue - TimeSpan::MaxValue, TimeSpan::Zero);
}

// ---- text

struct TextCase {
    std::int64_t ticks;
    // An empty format gives the same form as c.
    const char* format;
    const char* text;
};

class TimeSpanText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TimeSpanText, FollowsTheFormat) {
    const auto& c = GetParam();
    // In custom formats f keeps trailing zeros and F drops them: 12'000'000 ticks give 01.2000000
    // with seven f but 01.2 with three F. An escaped dot is plain text and stays even when F
    // leaves no digits, as in "01.". Components are not totals, so 125 s under the minutes and
    // seconds format reads 2m 5s.
    EXPECT_EQ(TimeSpan(c.ticks).ToString(c.format, Culture::Invariant()), c.text);
}

// Its 64-bit type keeps the products in the tables from overflowing an int: 26 hours are 93'600 s
// or 936'000'000'000 ticks.
constexpr std::int64_t second = TimeSpan::TicksPerSecond;

// The c form writes seven fraction digits, or none when the fraction is zero. The g form leaves
// out zero days and trailing fraction zeros, and G writes both. Minus 26 hours is minus one day
// and two hours, so c gives -1.02:00:00 and g gives -1:2:00:00. The smallest value ends in 5808,
// one tick beyond what negating it first could hold.
INSTANTIATE_TEST_SUITE_P(
    Standard, TimeSpanText,
    ::testing::Values(
        TextCase{0, "", "00:00:00"}, TextCase{15'000'000, "c", "00:00:01.5000000"},
        TextCase{-(26 * 3600) * second, "c", "-1.02:00:00"}, TextCase{1, "T", "00:00:00.0000001"},
        TextCase{std::numeric_limits<std::int64_t>::max(), "c", "10675199.02:48:05.4775807"},
        TextCase{std::numeric_limits<std::int64_t>::min(), "c", "-10675199.02:48:05.4775808"},
        TextCase{15'000'000, "g", "0:00:01.5"}, TextCase{-(26 * 3600) * second, "g", "-1:2:00:00"},
        TextCase{15'000'000, "G", "0:00:00:01.5000000"}));

// The duration texts of the countdown labels: "d\d\ h\h", "h\h\ m\m", "m\m\ s\s", "s\s".
INSTANTIATE_TEST_SUITE_P(
    Custom, TimeSpanText,
    ::testing::Values(
        TextCase{30 * 3600 * second, R"(d\d\ h\h)", "1d 6h"},
        TextCase{90 * 60 * second, R"(h\h\ m\m)", "1h 30m"},
        TextCase{125 * second, R"(m\m\ s\s)", "2m 5s"},
        TextCase{599 * second / 10, R"(s\s)", "59s"},  // 59.9 s: fractions cut off
        TextCase{0, R"(s\s)", "0s"},
        TextCase{-90 * second, R"(s\s)", "30s"},  // no sign, the component's magnitude
        TextCase{3723 * second, R"(hh\:mm\:ss)", "01:02:03"}, TextCase{3723 * second, "%h", "1"},
        TextCase{3 * TimeSpan::TicksPerDay, "dddd", "0003"},
        TextCase{3723 * second, "h'h 'm'm'", "1h 2m"}, TextCase{3723 * second, "m\"min\"", "2min"},
        TextCase{12'345'678, R"(ss\.fff)", "01.234"},
        TextCase{12'345'678, R"(ss\.FFFFFFF)", "01.2345678"},
        TextCase{12'000'000, R"(ss\.FFF)", "01.2"}, TextCase{10'000'000, R"(ss\.FFF)", "01."},
        TextCase{12'000'000, R"(ss\.fffffff)", "01.2000000"}));

TEST(TimeSpan, ConstantFormIsTheDefaultText) {
    EXPECT_EQ(TimeSpan::FromMilliseconds(-1).ToString(), "-00:00:00.0010000");
    // The text after the colon in {0:%m} becomes the format of the span. The percent sign marks m
    // as a custom specifier, since a single letter alone is read as a standard form.
    EXPECT_EQ(Format(Culture::Invariant(), "{0} and {0:%m}", TimeSpan::FromMinutes(3)),
              "00:03:00 and 3");
}

TEST(TimeSpan, GeneralFormUsesTheCultureDecimalSeparator) {
    Culture comma;
    // Nothing but the separator is changed, so the comma in the result must come from it.
    comma.decimalSeparator = ",";
    EXPECT_EQ(TimeSpan(15'000'000).ToString("g", comma), "0:00:01,5");
}

class TimeSpanBadFormat : public ::testing::TestWithParam<const char*> {};

TEST_P(TimeSpanBadFormat, IsAFormatError) {
    // One tick serves for all rows, because the error depends on the format and not on the value.
    EXPECT_THROW_MESSAGE(TimeSpan(1).ToString(GetParam(), Culture::Invariant()), FormatException,
                         "Input string was not in a correct format.");
}

// A fraction has at most seven digits, as a tick is a ten-millionth of a second, so eight f ask
// for more than there is. The lone h fails although %h works in the custom table.
INSTANTIATE_TEST_SUITE_P(Table, TimeSpanBadFormat,
                         ::testing::Values("x",          // unknown standard letter
                                           "h",          // a specifier alone is a standard letter
                                           "hh:mm",      // ':' must be escaped
                                           "hhh",        // wider than the component
                                           "ddddddddd",  // nine d
                                           "ffffffff",   // eight f
                                           "s\\",        // escape with nothing after it
                                           "h'open",     // quote never closed
                                           "%%"));

}  // namespace
}  // namespace Qor::Platform
