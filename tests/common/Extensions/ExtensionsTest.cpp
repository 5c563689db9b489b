/*
 * Tests small helpers for durations, sequences, hashing and arrays, with most attention on their
 * edges: negative, zero, missing, empty and out-of-range input. The duration formats and the range
 * copy run from tables of cases whose names become part of the test names. The remaining tests are
 * plain ones that call a helper directly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Extensions/ArrayExtensions.h"
#include "common/Extensions/EnumerableExtensions.h"
#include "common/Extensions/TimeSpanExtensions.h"
#include "common/Extensions/UIntExtensions.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {

using Extensions::FirstIndexMatch;
using Extensions::TimeSpanExtensions;
using Extensions::TryForEach;
using Platform::TimeSpan;

// One row of a duration table. The name ends up in the test's name, so it may hold only letters
// and digits and must be unique within its suite.
struct DurationCase {
    const char* name;
    std::int64_t ticks;
    const char* text;
};

// Lets a failure print the row's name; without it the test library would dump the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const DurationCase& c) { return out << c.name; }

constexpr std::int64_t Second = TimeSpan::TicksPerSecond;
constexpr std::int64_t Minute = TimeSpan::TicksPerMinute;
constexpr std::int64_t Hour = TimeSpan::TicksPerHour;
constexpr std::int64_t Day = TimeSpan::TicksPerDay;

class TimeSpanFormat : public ::testing::TestWithParam<DurationCase> {};

// Shows two units, the largest and the one below it, even when the second is zero; under a minute
// only seconds are left.
TEST_P(TimeSpanFormat, GivesTheShortTextOfTheLargestUnits) {
    EXPECT_EQ(TimeSpanExtensions::Format(TimeSpan(GetParam().ticks)), GetParam().text);
}

// Values are cut off, not rounded: 59.9 seconds give "59s", and 12 days, 5 hours and 7 minutes
// give "12d 5h" with the minutes dropped. Second / 10 * 9 is nine tenths of a second in whole
// ticks.
INSTANTIATE_TEST_SUITE_P(
    ByMagnitude, TimeSpanFormat,
    ::testing::Values(DurationCase{"ThirtyHours", 30 * Hour, "1d 6h"},
                      DurationCase{"ExactlyOneDay", Day, "1d 0h"},
                      DurationCase{"AlmostADay",
                                   23 * Hour + 59 * Minute + 59 * Second + Second / 10 * 9,
                                   "23h 59m"},
                      DurationCase{"NinetyMinutes", 90 * Minute, "1h 30m"},
                      DurationCase{"ExactlyOneHour", Hour, "1h 0m"},
                      DurationCase{"HundredTwentyFiveSeconds", 125 * Second, "2m 5s"},
                      DurationCase{"ExactlyOneMinute", Minute, "1m 0s"},
                      DurationCase{"AlmostAMinute", 59 * Second + Second / 10 * 9, "59s"},
                      DurationCase{"HalfASecond", Second / 2, "0s"}, DurationCase{"Zero", 0, "0s"},
                      DurationCase{"TwelveDays", 12 * Day + 5 * Hour + 7 * Minute, "12d 5h"},
                      // Nothing is left to show below zero: no sign and no leftover seconds.
                      DurationCase{"MinusNinetySeconds", -90 * Second, "0s"},
                      DurationCase{"MinusTwoDays", -2 * Day, "0s"},
                      DurationCase{"MinusOneTick", -1, "0s"}),
    [](const auto& info) { return std::string(info.param.name); });

class TimeSpanFormatLong : public ::testing::TestWithParam<DurationCase> {};

TEST_P(TimeSpanFormatLong, NamesTheLargestUnitInWords) {
    EXPECT_EQ(TimeSpanExtensions::FormatLong(TimeSpan(GetParam().ticks)), GetParam().text);
}

// Only the largest unit counts and the rest is cut off, so 1 hour 59 minutes is still "1 hour".
// One takes the singular and zero the plural, and negative durations read as "0 seconds".
INSTANTIATE_TEST_SUITE_P(
    ByLargestUnit, TimeSpanFormatLong,
    ::testing::Values(DurationCase{"TwoDaysTwentyThreeHours", 2 * Day + 23 * Hour, "2 days"},
                      DurationCase{"OneDayFiveHours", Day + 5 * Hour, "1 day"},
                      DurationCase{"TwoHours", 2 * Hour, "2 hours"},
                      DurationCase{"ExactlyOneHour", Hour, "1 hour"},
                      DurationCase{"OneHourThirtyMinutes", Hour + 30 * Minute, "1 hour"},
                      DurationCase{"OneHourFiftyNineMinutes", Hour + 59 * Minute, "1 hour"},
                      DurationCase{"FiveMinutes", 5 * Minute, "5 minutes"},
                      DurationCase{"OneMinuteFiftyNineSeconds", Minute + 59 * Second, "1 minute"},
                      DurationCase{"FortyFiveSeconds", 45 * Second, "45 seconds"},
                      DurationCase{"OneSecond", Second, "1 second"},
                      DurationCase{"PointNineSeconds", Second / 10 * 9, "0 seconds"},
                      DurationCase{"Zero", 0, "0 seconds"},
                      DurationCase{"MinusOneDay", -Day, "0 seconds"},
                      DurationCase{"MinusOneSecond", -Second, "0 seconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnumerableExtensions, TryForEachWalksInOrderAndSkipsAMissingSequence) {
    std::vector<int> seen;
    // A null raw pointer, a null shared pointer and an empty vector all lead to no calls and no
    // error.
    const std::vector<int>* missing = nullptr;
    TryForEach(missing, [&](int item) { seen.push_back(item); });
    TryForEach(std::shared_ptr<std::vector<int>>(), [&](int item) { seen.push_back(item); });
    TryForEach(std::vector<int>{}, [&](int item) { seen.push_back(item); });
    EXPECT_TRUE(seen.empty());
    TryForEach(std::vector<int>{3, 1, 2}, [&](int item) { seen.push_back(item); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
}

TEST(EnumerableExtensions, TryForEachLetsAnErrorEndTheWalk) {
    std::vector<int> seen;
    EXPECT_THROW(TryForEach(std::vector<int>{1, 2, 3},
                            [&](int item) {
                                if (item == 2) throw Platform::InvalidOperationException("stop");
                                seen.push_back(item);
                            }),
                 Platform::InvalidOperationException);
    // The item before the throw was handled and stays handled; nothing is undone, and the 3 is not
    // visited.
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(EnumerableExtensions, FirstIndexMatchGivesThePositionOfTheFirstMatch) {
    const std::vector<std::string> items{"a", "b", "c"};
    EXPECT_EQ(FirstIndexMatch(items, [](const std::string& s) { return s == "c"; }),
              std::optional<int>(2));
    // 7 stands at positions 1 and 2, and the first wins.
    EXPECT_EQ(FirstIndexMatch(std::vector<int>{5, 7, 7}, [](int v) { return v == 7; }),
              std::optional<int>(1));
    // No match gives an empty optional, so a caller must test the result before using it as an
    // index.
    EXPECT_EQ(FirstIndexMatch(items, [](const std::string& s) { return s == "x"; }), std::nullopt);
    const std::vector<int>* missing = nullptr;
    // Unlike TryForEach, which skips a missing sequence, this one raises a null-argument error
    // naming "source".
    EXPECT_EQ(NullArgumentOf([&] { (void)FirstIndexMatch(missing, [](int) { return true; }); }),
              "source");
}

TEST(UIntExtensions, SpreadsNeighbouringNumbers) {
    // Zero maps to itself, while the neighbours 1 and 2 land far apart. Exact values are checked,
    // so a change to the mixing steps shows up here.
    EXPECT_EQ(UIntExtensions::GetDistributedHash(0U), 0U);
    EXPECT_EQ(UIntExtensions::GetDistributedHash(1U), 824515495U);
    EXPECT_EQ(UIntExtensions::GetDistributedHash(2U), 1722258072U);
    // Compiles only if the hash can be evaluated as a constant expression.
    static_assert(UIntExtensions::GetDistributedHash(1U) == 824515495U);
}

TEST(ArrayExtensions, GetClampedClampsTheIndexIntoTheArray) {
    const std::vector<int> three{10, 20, 30};
    // Index -5 becomes 0 and index 7 becomes 2, the last one.
    EXPECT_EQ(ArrayExtensions::GetClamped(three, -5), 10);
    EXPECT_EQ(ArrayExtensions::GetClamped(three, 1), 20);
    EXPECT_EQ(ArrayExtensions::GetClamped(three, 7), 30);
    // An empty array has no index to clamp to, so this is an error rather than a default value.
    EXPECT_THROW((void)ArrayExtensions::GetClamped(std::vector<int>{}, 0),
                 Platform::IndexOutOfRangeException);
}

// One row of the range table. Both start and end are positions included in the result.
struct RangeCase {
    const char* name;
    int start;
    int end;
    std::vector<int> elements;
};

std::ostream& operator<<(std::ostream& out, const RangeCase& c) { return out << c.name; }

class GetRangeClamped : public ::testing::TestWithParam<RangeCase> {};

TEST_P(GetRangeClamped, CopiesTheClampedRange) {
    const std::vector<int> five{0, 1, 2, 3, 4};
    EXPECT_EQ(ArrayExtensions::GetRangeClamped(five, GetParam().start, GetParam().end),
              GetParam().elements);
}

// The end is pulled into the span from the start to the last element: for 2 to 10 it becomes 4,
// and for 2 to 0 it becomes 2, leaving just that element. A start of 5, equal to the length, is
// still accepted and gives an empty result.
INSTANTIATE_TEST_SUITE_P(OnFiveElements, GetRangeClamped,
                         ::testing::Values(RangeCase{"EndPastTheLast", 2, 10, {2, 3, 4}},
                                           RangeCase{"EndBelowTheStart", 2, 0, {2}},
                                           RangeCase{"Inside", 1, 3, {1, 2, 3}},
                                           RangeCase{"Whole", 0, 4, {0, 1, 2, 3, 4}},
                                           RangeCase{"StartAtTheLength", 5, 9, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArrayExtensions, GetRangeClampedRefusesARangeOutsideTheArray) {
    const std::vector<int> five{0, 1, 2, 3, 4};
    EXPECT_THROW_MESSAGE((void)ArrayExtensions::GetRangeClamped(five, -1, 2),
                         Platform::ArgumentOutOfRangeException, "Index is out of range!");
    EXPECT_THROW_MESSAGE((void)ArrayExtensions::GetRangeClamped(five, 7, 3),
                         Platform::ArgumentOutOfRangeException, "Index is out of range!");
    // Written out by hand because this check needs the parameter name from the caught error, not
    // its message.
    try {
        (void)ArrayExtensions::GetRangeClamped(five, -3, -5);
        // Without this, a call that threw nothing would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "array");
    }
    // Start 7 with end 9 raises a different error type from start 7 with end 3, so a handler for
    // the range error alone does not catch it.
    EXPECT_THROW((void)ArrayExtensions::GetRangeClamped(five, 7, 9), Platform::OverflowException);
}

}  // namespace Qor::Tests
