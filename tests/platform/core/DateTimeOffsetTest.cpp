/*
 * Checks DateTimeOffset from its tick arithmetic up to local time zone rules, comparing results
 * with fixed ticks, texts and error messages. Most tests build a value with At, so they depend on
 * Parse, which has its own table of good and bad texts further down. Tables of cases feed the
 * parameterised tests, and each row is one independent test. The zone tests hold a LocalZone,
 * which changes the TZ variable of the whole process, so nothing else may read or set local time
 * while one is alive. Their SetUp first proves that the zone data was found, because the expected
 * offsets mean nothing without it.
 */
#include "platform/core/DateTimeOffset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform {
namespace {

// Used to step a clock reading back by one calendar day, which is not the same as 24 real hours
// when the offset changes in between.
constexpr std::int64_t tickDay = TimeSpan::TicksPerDay;

// The text must carry an offset or Z, since Parse accepts nothing else. A mistyped literal throws
// FormatException and fails the calling test at once.
DateTimeOffset At(const char* text) { return DateTimeOffset::Parse(text); }
TimeSpan Hours(int hours) { return TimeSpan(hours, 0, 0); }

// The process's time zone for the life of the object (TZ plus tzset), restored afterwards.
class LocalZone {
public:
    // Objects of this class must be nested strictly, the last one built being the first destroyed,
    // because each restores the value it found on entry.
    explicit LocalZone(const char* zone) {
        // The text is copied into a string before setenv runs, because the pointer from getenv may
        // be invalid once the environment is changed.
        if (const char* old = std::getenv("TZ")) {
            hadZone = true;
            previous = old;
        }
        setenv("TZ", zone, 1);
        // The C library keeps its own copy of the zone rules, so without this call local
        // conversions could go on using the former zone.
        tzset();
    }
    // A variable that was absent is removed again rather than set to some value, so code run later
    // sees the environment as it was. The second tzset makes the C library drop the test's zone.
    ~LocalZone() {
        if (hadZone)
            setenv("TZ", previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the environment a second time, possibly while another object still
    // relies on its own zone.
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    bool hadZone = false;
    std::string previous;
};

// A zone the C library does not find is read as UTC without a word; say so instead.
void ExpectZoneLoaded(const char* zone, const char* summerUtc, int summerOffsetMinutes) {
    // A summer instant is used because its offset differs from both UTC and the zone's standard
    // time: Berlin must give 120 minutes, where a fallback to UTC gives 0. ASSERT_EQ returns only
    // from this helper, but when SetUp calls it, GoogleTest skips the test body after the fatal
    // failure.
    ASSERT_EQ(At(summerUtc).ToLocalTime().OffsetMinutes(), summerOffsetMinutes)
        << "the time zone data for " << zone << " is missing (the tzdata package)";
}

// ---- ticks and calendar components

struct CivilCase {
    int year, month, day;
    // Ticks of 100 ns since 0001-01-01T00:00 UTC. For 1970-01-01 that is 719,162 days times
    // 864,000,000,000, or 621,355,968,000,000,000.
    std::int64_t ticks;
    DayOfWeek dayOfWeek;
    int dayOfYear;
};

class DateTimeOffsetCivil : public ::testing::TestWithParam<CivilCase> {};

TEST_P(DateTimeOffsetCivil, TicksAndComponentsOfKnownDates) {
    const auto& c = GetParam();
    // With a zero offset the clock and UTC ticks coincide, so the row's ticks and its calendar
    // fields describe the same midnight.
    const DateTimeOffset date(c.year, c.month, c.day, 0, 0, 0, TimeSpan::Zero);
    EXPECT_EQ(date.UtcTicks(), c.ticks);
    EXPECT_EQ(date.Year(), c.year);
    EXPECT_EQ(date.Month(), c.month);
    EXPECT_EQ(date.Day(), c.day);
    EXPECT_EQ(date.DayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(date.DayOfYear(), c.dayOfYear);
}

// The rows sit at the ends of the range and around the century rules. 1900-03-01 and 2000-02-29
// are both day 60: 31 + 28 + 1 in a common year, 31 + 29 in a leap year. The day count can be
// checked between rows too: 2026-10-25 and 2026-03-29 are 210 days apart, and 298 - 88 is 210.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeOffsetCivil,
    ::testing::Values(
        CivilCase{1, 1, 1, 0, DayOfWeek::Monday, 1},
        CivilCase{1601, 1, 1, 504'911'232'000'000'000, DayOfWeek::Monday, 1},
        CivilCase{1900, 3, 1, 599'317'056'000'000'000, DayOfWeek::Thursday, 60},  // 1900: no 29 Feb
        CivilCase{1970, 1, 1, 621'355'968'000'000'000, DayOfWeek::Thursday, 1},
        CivilCase{2000, 1, 1, 630'822'816'000'000'000, DayOfWeek::Saturday, 1},
        CivilCase{2000, 2, 29, 630'873'792'000'000'000, DayOfWeek::Tuesday, 60},  // 2000: leap
        CivilCase{2024, 12, 31, 638'712'000'000'000'000, DayOfWeek::Tuesday, 366},
        CivilCase{2026, 3, 29, 639'103'392'000'000'000, DayOfWeek::Sunday, 88},
        CivilCase{2026, 10, 25, 639'284'832'000'000'000, DayOfWeek::Sunday, 298},
        CivilCase{9999, 12, 31, 3'155'378'112'000'000'000, DayOfWeek::Friday, 365}));

TEST(DateTimeOffset, ClockTimeIsUtcPlusOffset) {
    const DateTimeOffset value(2026, 3, 29, 15, 45, 10, 500, Hours(2));
    // The offset is subtracted to reach UTC: 15:45:10.5 at +02:00 is 13:45:10.5Z, hence 13 hours
    // in the sum.
    EXPECT_EQ(value.UtcTicks(), 639'103'392'000'000'000 +
                                    (13 * 3600 + 45 * 60 + 10) * TimeSpan::TicksPerSecond +
                                    500 * TimeSpan::TicksPerMillisecond);
    // Ticks counts the clock reading and UtcTicks the instant. Mixing them up shifts a value by
    // its offset, here 72,000,000,000 ticks.
    EXPECT_EQ(value.Ticks(), value.UtcTicks() + 2 * TimeSpan::TicksPerHour);
    EXPECT_EQ(value.Offset(), Hours(2));
    EXPECT_EQ(value.OffsetMinutes(), 120);
    EXPECT_EQ(value.Hour(), 15);
    EXPECT_EQ(value.Minute(), 45);
    EXPECT_EQ(value.Second(), 10);
    EXPECT_EQ(value.Millisecond(), 500);
    EXPECT_EQ(value.TimeOfDay(), TimeSpan(0, 15, 45, 10, 500));
    // A default-constructed value is the start of the range, not the Unix epoch or the current
    // time.
    EXPECT_EQ(DateTimeOffset().UtcTicks(), 0);
    EXPECT_EQ(DateTimeOffset::MaxValue.ToString(), "9999-12-31T23:59:59.9999999+00:00");
}

TEST(DateTimeOffset, DateIsMidnightAtTheSameOffset) {
    EXPECT_TRUE(
        At("2026-03-29T15:45:10.5+02:00").Date().EqualsExact(At("2026-03-29T00:00:00+02:00")));
    // The clock's day, not the UTC day: 00:30+02:00 is the previous day in UTC.
    EXPECT_TRUE(
        At("2026-03-29T00:30:00+02:00").Date().EqualsExact(At("2026-03-29T00:00:00+02:00")));
    // The opposite sign: 23:30-05:00 is already 04:30Z on the 29th, so cutting the UTC ticks to a
    // day would give the wrong date.
    EXPECT_TRUE(
        At("2026-03-28T23:30:00-05:00").Date().EqualsExact(At("2026-03-28T00:00:00-05:00")));
}

// ---- construction errors

TEST(DateTimeOffset, RejectsOffsetsAndDatesOutOfRange) {
    // Exactly 14 hours is still allowed, as the last check of this test shows, so the limit is
    // inclusive.
    EXPECT_THROW_MESSAGE(DateTimeOffset(2026, 1, 1, 0, 0, 0, Hours(15)),
                         ArgumentOutOfRangeException,
                         "Offset must be within plus or minus 14 hours.");
    // An offset of 30 seconds is well within the limit and fails only for not being whole minutes.
    // It is the one case here that expects the plain ArgumentException.
    EXPECT_THROW_MESSAGE(DateTimeOffset(2026, 1, 1, 0, 0, 0, TimeSpan::FromSeconds(30)),
                         ArgumentException, "Offset must be specified in whole minutes.");
    // Each part is valid alone, but midnight of the first day at +01:00 lies one hour before tick
    // 0 in UTC.
    EXPECT_THROW_MESSAGE(
        DateTimeOffset(1, 1, 1, 0, 0, 0, Hours(1)), ArgumentOutOfRangeException,
        "The UTC time represented when the offset is applied must be between year 0 and "
        "10,000.");
    EXPECT_THROW_MESSAGE(DateTimeOffset(2026, 2, 29, 0, 0, 0, TimeSpan::Zero),
                         ArgumentOutOfRangeException,
                         "Year, Month, and Day parameters describe an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(DateTimeOffset(10000, 1, 1, 0, 0, 0, TimeSpan::Zero),
                         ArgumentOutOfRangeException,
                         "Year, Month, and Day parameters describe an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(
        DateTimeOffset(2026, 1, 1, 24, 0, 0, TimeSpan::Zero), ArgumentOutOfRangeException,
        "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(DateTimeOffset(2026, 1, 1, 0, 0, 0, 1000, TimeSpan::Zero),
                         ArgumentOutOfRangeException,
                         "Valid values are between 0 and 999, inclusive.");
    // This constructor takes clock ticks, and their range is checked with a message of its own,
    // apart from the one for UTC time.
    EXPECT_THROW_MESSAGE(
        DateTimeOffset(-1, TimeSpan::Zero), ArgumentOutOfRangeException,
        "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // Here the UTC ticks are valid and the clock is what leaves the range, one hour past the last
    // tick. The error text is nevertheless the one about UTC time.
    EXPECT_THROW_MESSAGE(
        DateTimeOffset::FromUtcTicks(DateTimeOffset::MaxTicks, Hours(1)),
        ArgumentOutOfRangeException,
        "The UTC time represented when the offset is applied must be between year 0 and "
        "10,000.");
    // The largest offset at tick 0 is accepted, because the clock moves forward to 14:00 and stays
    // in range.
    EXPECT_EQ(DateTimeOffset::FromUtcTicks(0, Hours(14)).ToString(),
              "0001-01-01T14:00:00.0000000+14:00");
}

// ---- Unix time

struct UnixCase {
    // Ticks before or after 1970-01-01T00:00Z, negative for earlier instants. The two fields below
    // are the whole seconds and milliseconds expected from it.
    std::int64_t utcTicksFromEpoch;
    std::int64_t seconds;
    std::int64_t milliseconds;
};

class DateTimeOffsetUnix : public ::testing::TestWithParam<UnixCase> {};

TEST_P(DateTimeOffsetUnix, RoundsTowardNegativeInfinity) {
    const auto& c = GetParam();
    // The three-hour offset must not show in the results. If the clock ticks were used, every
    // count of seconds would be 10,800 too large.
    const DateTimeOffset value = DateTimeOffset::FromUtcTicks(
        DateTimeOffset::UnixEpochTicks + c.utcTicksFromEpoch, Hours(3));
    EXPECT_EQ(value.ToUnixTimeSeconds(), c.seconds);
    EXPECT_EQ(value.ToUnixTimeMilliseconds(), c.milliseconds);
}

// C++ integer division rounds toward zero, so negative values need a correction. For -10,000,001
// ticks, plain division gives -1 second and -1000 milliseconds, while the expected floors are -2
// and -1001. Exact multiples such as -10,000,000 must not be lowered further. The last row is tick
// 0, the earliest instant.
INSTANTIATE_TEST_SUITE_P(Table, DateTimeOffsetUnix,
                         ::testing::Values(UnixCase{0, 0, 0},
                                           UnixCase{9'999, 0, 0},  // under a millisecond
                                           UnixCase{10'000, 0, 1}, UnixCase{19'999'999, 1, 1999},
                                           UnixCase{-1, -1, -1},  // one tick before 1970
                                           UnixCase{-10'000, -1, -1}, UnixCase{-10'001, -1, -2},
                                           UnixCase{-9'000'000, -1, -900},
                                           UnixCase{-10'000'000, -1, -1000},
                                           UnixCase{-10'000'001, -2, -1001},
                                           UnixCase{-DateTimeOffset::UnixEpochTicks,
                                                    -62'135'596'800, -62'135'596'800'000}));

TEST(DateTimeOffset, FromUnixTimeIsUtc) {
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(0).ToString(),
              "1970-01-01T00:00:00.0000000+00:00");
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-1).ToString(),
              "1969-12-31T23:59:59.0000000+00:00");
    // (639,103,392,000,000,000 - 621,355,968,000,000,000) / 10,000,000 is 1,774,742,400 seconds.
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(1'774'742'400).ToString(),
              "2026-03-29T00:00:00.0000000+00:00");
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(-1).ToString(),
              "1969-12-31T23:59:59.9990000+00:00");
    EXPECT_EQ(DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'799'999),
              At("9999-12-31T23:59:59.999Z"));
    EXPECT_EQ(DateTimeOffset::FromUnixTimeSeconds(-62'135'596'800), DateTimeOffset::MinValue);
    // One second below the value that gave MinValue just above. The input is checked in its own
    // unit, so the message quotes seconds here and milliseconds in the last check.
    EXPECT_THROW_MESSAGE(DateTimeOffset::FromUnixTimeSeconds(-62'135'596'801),
                         ArgumentOutOfRangeException,
                         "Valid values are between -62135596800 and 253402300799, inclusive.");
    EXPECT_THROW_MESSAGE(DateTimeOffset::FromUnixTimeSeconds(253'402'300'800),
                         ArgumentOutOfRangeException,
                         "Valid values are between -62135596800 and 253402300799, inclusive.");
    EXPECT_THROW_MESSAGE(
        DateTimeOffset::FromUnixTimeMilliseconds(253'402'300'800'000), ArgumentOutOfRangeException,
        "Valid values are between -62135596800000 and 253402300799999, inclusive.");
}

// ---- arithmetic and comparison

TEST(DateTimeOffset, ComparesTheUtcInstant) {
    // 12:00+01:00 is 11:00Z. The ordinary comparison operators look at that instant alone, while
    // EqualsExact also requires equal offsets.
    const DateTimeOffset berlin = At("2026-03-29T12:00:00+01:00");
    const DateTimeOffset utc = At("2026-03-29T11:00:00Z");
    EXPECT_EQ(berlin, utc);
    EXPECT_FALSE(berlin.EqualsExact(utc));
    EXPECT_LT(At("2026-03-29T12:00:00+02:00"), berlin);          // 10:00Z before 11:00Z
    EXPECT_GT(At("2026-03-29T06:00:00.0000001-05:00"), berlin);  // 11:00Z and one tick
    // 22:00Z on the 29th minus 23:00Z on the 28th. Subtraction gives real elapsed time, so the two
    // local midnights are 23 hours apart.
    EXPECT_EQ(At("2026-03-30T00:00:00+02:00") - At("2026-03-29T00:00:00+01:00"), Hours(23));
}

TEST(DateTimeOffset, AdditionsKeepTheOffset) {
    // The 31st of a leap year's January forces the month steps to shorten the day: one month on is
    // 29 February, two months back is 30 November. The half-hour offset shows that minutes of the
    // offset survive too.
    const DateTimeOffset start = At("2024-01-31T10:00:00+05:30");
    EXPECT_EQ(start.AddDays(1).ToString(), "2024-02-01T10:00:00.0000000+05:30");
    EXPECT_EQ(start.AddMonths(1).ToString(), "2024-02-29T10:00:00.0000000+05:30");
    EXPECT_EQ(start.AddMonths(-2).ToString(), "2023-11-30T10:00:00.0000000+05:30");
    EXPECT_EQ(At("2024-02-29T00:00:00Z").AddYears(1).ToString(),
              "2025-02-28T00:00:00.0000000+00:00");
    // 10:00 minus 10 h 30 min crosses midnight, so the date moves back with the clock.
    EXPECT_EQ(start.AddHours(-10.5).ToString(), "2024-01-30T23:30:00.0000000+05:30");
    EXPECT_EQ(start.AddTicks(1).ToString(), "2024-01-31T10:00:00.0000001+05:30");
    EXPECT_EQ((start + TimeSpan::FromMinutes(90)).ToString(), "2024-01-31T11:30:00.0000000+05:30");
    // A TimeSpan built from one number counts ticks, so this goes back 100 ns.
    EXPECT_EQ((start - TimeSpan(1)).ToString(), "2024-01-31T09:59:59.9999999+05:30");
}

TEST(DateTimeOffset, FractionalAdditionsRoundToTheMillisecond) {
    const DateTimeOffset start = At("2026-01-01T00:00:00Z");
    // 0.0625 s is exactly 62.5 ms in binary floating point, a true tie. Ties go away from zero, to
    // 63 and, in the next check, to -63; rounding to even would give 62.
    EXPECT_EQ(start.AddSeconds(0.0625) - start, TimeSpan::FromMilliseconds(63));
    EXPECT_EQ(start.AddSeconds(-0.0625) - start, TimeSpan::FromMilliseconds(-63));
    EXPECT_EQ(start.AddMilliseconds(0.25), start);
    // 60,000 ms / 128 is 468.75 ms, which rounds up to 469.
    EXPECT_EQ(start.AddMinutes(1.0 / 128) - start, TimeSpan::FromMilliseconds(469));
}

TEST(DateTimeOffset, AdditionsBeyondTheRangeAreErrors) {
    EXPECT_THROW_MESSAGE(DateTimeOffset::MaxValue.AddTicks(1), ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(DateTimeOffset::MinValue - TimeSpan(1), ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    // Subtracting a negative span moves forward, so this leaves the range at its upper end
    // although it starts from MinValue.
    EXPECT_THROW_MESSAGE(DateTimeOffset::MinValue - TimeSpan::MinValue, ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(DateTimeOffset::MaxValue.AddMonths(1), ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    // A double this large fits no 64-bit tick count, and converting it would be undefined
    // behaviour, so the size has to be checked while it is still a double.
    EXPECT_THROW_MESSAGE(DateTimeOffset::MinValue.AddSeconds(1e300), ArgumentOutOfRangeException,
                         "Value to add was out of range.");
    // NaN compares false with every bound, so a check that only asks whether the value is too
    // small or too large would let it through.
    EXPECT_THROW_MESSAGE(DateTimeOffset::MinValue.AddDays(std::nan("")),
                         ArgumentOutOfRangeException, "Value to add was out of range.");
    // The clock time stays within the range but the UTC time would not.
    EXPECT_THROW_MESSAGE(
        At("0001-01-01T06:00:00+05:00").Date(), ArgumentOutOfRangeException,
        "The UTC time represented when the offset is applied must be between year 0 and "
        "10,000.");
}

TEST(DateTimeOffset, ToOffsetKeepsTheInstant) {
    const DateTimeOffset value = At("2026-03-29T12:00:00+01:00");
    EXPECT_EQ(value.ToOffset(Hours(-5)).ToString(), "2026-03-29T06:00:00.0000000-05:00");
    EXPECT_EQ(value.ToUniversalTime().ToString(), "2026-03-29T11:00:00.0000000+00:00");
    // The instant itself is valid, but its clock at -01:00 would read one hour before the first
    // tick. At the upper end a single minute of positive offset is already too much, while -14:00
    // is fine because it moves the clock back inside.
    EXPECT_THROW_MESSAGE(DateTimeOffset::MinValue.ToOffset(Hours(-1)), ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    EXPECT_THROW_MESSAGE(DateTimeOffset::MaxValue.ToOffset(TimeSpan(0, 1, 0)),
                         ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
    EXPECT_EQ(DateTimeOffset::MaxValue.ToOffset(Hours(-14)).ToString(),
              "9999-12-31T09:59:59.9999999-14:00");
}

// ---- round-trip text

struct TextCase {
    const char* text;
    // The instant after the offset is removed, whereas the offset below is kept in minutes and
    // carries the sign of the text.
    std::int64_t utcTicks;
    int offsetMinutes;
    // Always seven fraction digits and a numeric offset, so it differs from the input when that
    // has fewer digits or ends in Z.
    const char* written;  // the text written back
};

class DateTimeOffsetText : public ::testing::TestWithParam<TextCase> {};

TEST_P(DateTimeOffsetText, ReadsAndWritesBack) {
    const auto& c = GetParam();
    const DateTimeOffset value = DateTimeOffset::Parse(c.text);
    EXPECT_EQ(value.UtcTicks(), c.utcTicks);
    EXPECT_EQ(value.OffsetMinutes(), c.offsetMinutes);
    EXPECT_EQ(value.ToString(), c.written);
    // Comparing with EqualsExact means a writer that kept the instant but lost the offset would
    // fail here.
    EXPECT_TRUE(DateTimeOffset::Parse(value.ToString()).EqualsExact(value));
}

constexpr std::int64_t march29 = 639'103'392'000'000'000;

// A negative offset is added to reach UTC, and its sign covers the minutes too: -09:30 is -570
// minutes, so midnight becomes 09:30Z. In the last row 23:59:59 at +14:00 is 09:59:59Z. Fraction
// digits are counted as ticks from the left, so .5 is 5,000,000.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeOffsetText,
    ::testing::Values(
        TextCase{"2026-03-29T00:00:00.0000000+01:00", march29 - TimeSpan::TicksPerHour, 60,
                 "2026-03-29T00:00:00.0000000+01:00"},
        TextCase{"2026-03-29T00:00:00Z", march29, 0, "2026-03-29T00:00:00.0000000+00:00"},
        TextCase{"2026-03-29T00:00:00.5-09:30",
                 march29 + 9 * TimeSpan::TicksPerHour + 30 * TimeSpan::TicksPerMinute + 5'000'000,
                 -570, "2026-03-29T00:00:00.5000000-09:30"},
        TextCase{"2026-03-29T00:00:00.0000001+00:00", march29 + 1, 0,
                 "2026-03-29T00:00:00.0000001+00:00"},
        TextCase{"0001-01-01T00:00:00.0000000+00:00", 0, 0, "0001-01-01T00:00:00.0000000+00:00"},
        TextCase{"0001-01-01T00:00:00-14:00", 14 * TimeSpan::TicksPerHour, -840,
                 "0001-01-01T00:00:00.0000000-14:00"},
        TextCase{"9999-12-31T23:59:59.9999999+00:00", DateTimeOffset::MaxTicks, 0,
                 "9999-12-31T23:59:59.9999999+00:00"},
        TextCase{"2000-02-29T23:59:59.1234567+14:00",
                 630'873'792'000'000'000 + 9 * TimeSpan::TicksPerHour +
                     59 * TimeSpan::TicksPerMinute + 59 * TimeSpan::TicksPerSecond + 1'234'567,
                 840, "2000-02-29T23:59:59.1234567+14:00"}));

class DateTimeOffsetBadText : public ::testing::TestWithParam<const char*> {};

TEST_P(DateTimeOffsetBadText, IsAFormatError) {
    // A std::string is needed to join the text into the expected message.
    const std::string text = GetParam();
    EXPECT_THROW_MESSAGE(DateTimeOffset::Parse(text), FormatException,
                         "String '" + text + "' was not recognized as a valid DateTime.");
    // Starts from a value other than the default, so a TryParse that cleared its output on failure
    // would be noticed.
    DateTimeOffset untouched = DateTimeOffset::UnixEpoch;
    EXPECT_FALSE(DateTimeOffset::TryParse(text, untouched));
    EXPECT_TRUE(untouched.EqualsExact(DateTimeOffset::UnixEpoch));
}

// Dates, times and offsets out of range count as format errors as well. The same instant before
// year 1 gives ArgumentOutOfRangeException from the constructor but FormatException from Parse.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeOffsetBadText,
    ::testing::Values("",                                    //
                      "2026-03-29",                          // no time
                      "2026-03-29T00:00:00",                 // no offset
                      "2026-03-29T00:00:00.0000000",         // no offset
                      "2026-03-29T00:00:00.+01:00",          // no fraction digits
                      "2026-03-29T00:00:00.00000000+01:00",  // eight fraction digits
                      "2026-3-29T00:00:00Z",                 // one-digit month
                      "2026-03-29 00:00:00Z",                // space for T
                      "2026-03-29T00:00:00+0100",            // offset without colon
                      "2026-03-29T00:00:00+01",              //
                      "2026-03-29T00:00:00+14:01",           // beyond 14 hours
                      "2026-03-29T00:00:00+01:60",           //
                      "2026-03-29T00:00:00Z ",               // trailing text
                      " 2026-03-29T00:00:00Z",               // leading text
                      "2026-02-29T00:00:00Z",                // no such day
                      "2026-13-01T00:00:00Z",                //
                      "2026-00-01T00:00:00Z",                //
                      "0000-01-01T00:00:00Z",                // year 0
                      "2026-03-29T24:00:00Z",                //
                      "2026-03-29T23:60:00Z",                //
                      "2026-03-29T23:59:60Z",                // no leap seconds
                      "2026-03-2xT00:00:00Z",                //
                      "0001-01-01T00:00:00+01:00",           // UTC before year 1
                      "9999-12-31T23:59:59-01:00"));         // UTC after 9999

// Without a specifier the text equals the one for "o". The "s" form keeps the clock time and drops
// fraction and offset; "u" converts to UTC first, so 03:04:05 at +02:00 is written 01:04:05Z.
// Custom patterns such as "yyyy" are refused.
TEST(DateTimeOffset, FormatArgumentTexts) {
    const DateTimeOffset value = At("2026-03-29T03:04:05.5+02:00");
    EXPECT_EQ(Format(Culture::Invariant(), "{0}", value), "2026-03-29T03:04:05.5000000+02:00");
    EXPECT_EQ(Format(Culture::Invariant(), "{0:o}", value), "2026-03-29T03:04:05.5000000+02:00");
    EXPECT_EQ(Format(Culture::Invariant(), "{0:s}", value), "2026-03-29T03:04:05");
    EXPECT_EQ(Format(Culture::Invariant(), "{0:u}", value), "2026-03-29 01:04:05Z");
    EXPECT_THROW(Format(Culture::Invariant(), "{0:yyyy}", value), FormatException);
}

// ---- the system clock and the local time zone

class BerlinTime : public ::testing::Test {
protected:
    void SetUp() override { ExpectZoneLoaded("Europe/Berlin", "2026-07-01T00:00:00Z", 120); }
    // As a member it is built before SetUp runs and destroyed after the test body, so the zone is
    // in force for the check in SetUp and for the whole test.
    LocalZone zone{"Europe/Berlin"};
};

TEST_F(BerlinTime, NowIsTheSystemClockAtTheLocalOffset) {
    const DateTimeOffset utc = DateTimeOffset::UtcNow();
    EXPECT_EQ(utc.OffsetMinutes(), 0);
    EXPECT_GT(utc, At("2024-01-01T00:00:00Z"));
    const DateTimeOffset now = DateTimeOffset::Now();
    // Converts the same instant again instead of reading the clock twice, so the result cannot
    // depend on time passing between two calls.
    EXPECT_TRUE(now.EqualsExact(DateTimeOffset::FromUtcTicks(now.UtcTicks()).ToLocalTime()));
    // Both offsets are accepted because the test may run in winter or summer.
    EXPECT_TRUE(now.OffsetMinutes() == 60 || now.OffsetMinutes() == 120) << now.ToString();
}

struct LocalCase {
    const char* instant;
    const char* local;
};

// The parameter comes from WithParamInterface, since TestWithParam would bring in a second
// ::testing::Test base beside the one in BerlinTime.
class BerlinToLocalTime : public BerlinTime, public ::testing::WithParamInterface<LocalCase> {};

TEST_P(BerlinToLocalTime, TakesTheOffsetOfTheInstant) {
    EXPECT_EQ(At(GetParam().instant).ToLocalTime().ToString(), GetParam().local);
}

// Both changes happen at 01:00Z. In March the clock goes from 01:59:59+01:00 to 03:00:00+02:00, in
// October from 02:59:59+02:00 back to 02:00:00+01:00. In the last row the clock would read
// 10000-01-01T00:59:59, so it stops at the last tick and the result is no longer the same instant.
INSTANTIATE_TEST_SUITE_P(
    Table, BerlinToLocalTime,
    ::testing::Values(LocalCase{"2026-03-29T00:59:59Z", "2026-03-29T01:59:59.0000000+01:00"},
                      LocalCase{"2026-03-29T01:00:00Z", "2026-03-29T03:00:00.0000000+02:00"},
                      LocalCase{"2026-10-25T00:59:59Z", "2026-10-25T02:59:59.0000000+02:00"},
                      LocalCase{"2026-10-25T01:00:00Z", "2026-10-25T02:00:00.0000000+01:00"},
                      LocalCase{"2026-07-01T12:00:00-05:00", "2026-07-01T19:00:00.0000000+02:00"},
                      // Held at the range's end rather than failing.
                      LocalCase{"9999-12-31T23:59:59Z", "9999-12-31T23:59:59.9999999+01:00"}));

struct MidnightCase {
    const char* instant;
    const char* midnight;
    int dayHours;  // the real length of the local day that ends at that midnight
};

class BerlinNextLocalMidnight : public BerlinTime,
                                public ::testing::WithParamInterface<MidnightCase> {};

TEST_P(BerlinNextLocalMidnight, IsTheStartOfTheNextLocalDay) {
    const auto& c = GetParam();
    const DateTimeOffset midnight = DateTimeOffset::NextLocalMidnight(At(c.instant));
    EXPECT_EQ(midnight.ToString(), c.midnight);
    // Steps the clock back one calendar day and lets FromLocalTicks find the offset valid there.
    // For 2026-03-30 this subtracts 2026-03-29T00:00+01:00 from 2026-03-30T00:00+02:00, that is
    // 23:00Z from 22:00Z a day later: 23 hours.
    EXPECT_EQ(midnight - DateTimeOffset::FromLocalTicks(midnight.Ticks() - tickDay),
              Hours(c.dayHours));
}

// An instant that is itself a midnight yields the following one, never itself. The local date
// decides, not the UTC date: 23:30Z on 28 March is already the 29th in Berlin, so the answer is
// the 30th.
INSTANTIATE_TEST_SUITE_P(
    Table, BerlinNextLocalMidnight,
    ::testing::Values(
        MidnightCase{"2026-03-28T12:00:00+01:00", "2026-03-29T00:00:00.0000000+01:00", 24},
        MidnightCase{"2026-03-28T23:59:59.9999999+01:00", "2026-03-29T00:00:00.0000000+01:00", 24},
        // 2026-03-29 lasts 23 hours: 02:00 becomes 03:00.
        MidnightCase{"2026-03-29T00:00:00+01:00", "2026-03-30T00:00:00.0000000+02:00", 23},
        MidnightCase{"2026-03-29T01:59:59+01:00", "2026-03-30T00:00:00.0000000+02:00", 23},
        MidnightCase{"2026-03-29T03:00:00+02:00", "2026-03-30T00:00:00.0000000+02:00", 23},
        MidnightCase{"2026-03-28T23:30:00Z", "2026-03-30T00:00:00.0000000+02:00",
                     23},  // 00:30 local
        // 2026-10-25 lasts 25 hours: 03:00 becomes 02:00, and 02:30 happens twice.
        MidnightCase{"2026-10-25T00:00:00+02:00", "2026-10-26T00:00:00.0000000+01:00", 25},
        MidnightCase{"2026-10-25T02:30:00+02:00", "2026-10-26T00:00:00.0000000+01:00", 25},
        MidnightCase{"2026-10-25T02:30:00+01:00", "2026-10-26T00:00:00.0000000+01:00", 25},
        MidnightCase{"2026-10-24T23:00:00+02:00", "2026-10-25T00:00:00.0000000+02:00", 24},
        MidnightCase{"2026-12-31T23:59:59.9999999+01:00", "2027-01-01T00:00:00.0000000+01:00",
                     24}));

TEST_F(BerlinTime, NextLocalMidnightIsMeasuredInRealTime) {
    const DateTimeOffset lateEvening = At("2026-03-28T23:59:30+01:00");
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(lateEvening) - lateEvening,
              TimeSpan::FromSeconds(30));
    const DateTimeOffset before = At("2026-03-29T00:00:00+01:00");
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(before) - before, Hours(23));
    const DateTimeOffset autumn = At("2026-10-25T00:00:00+02:00");
    // From 22:00Z on the 24th to 23:00Z on the 25th. Adding 24 hours to the start would stop at
    // 23:00 local time, an hour early.
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(autumn) - autumn, Hours(25));
}

TEST_F(BerlinTime, NextLocalMidnightAtTheEndOfTheRangeIsAnError) {
    // The next midnight would open year 10,000. Unlike ToLocalTime, which holds the clock at the
    // last tick, this call reports the error.
    EXPECT_THROW_MESSAGE(DateTimeOffset::NextLocalMidnight(At("9999-12-31T12:00:00Z")),
                         ArgumentOutOfRangeException,
                         "The added or subtracted value results in an un-representable DateTime.");
}

struct LocalTicksCase {
    // The Z is there only because Parse demands an offset. The test passes on the clock ticks and
    // ignores the zone.
    const char* clock;  // read as a local clock time
    const char* instant;
};

class BerlinFromLocalTicks : public BerlinTime,
                             public ::testing::WithParamInterface<LocalTicksCase> {};

TEST_P(BerlinFromLocalTicks, ReadsTheLocalClock) {
    const DateTimeOffset clock = At(GetParam().clock);
    EXPECT_EQ(DateTimeOffset::FromLocalTicks(clock.Ticks()).ToString(), GetParam().instant);
}

// The skipped 02:30 is read with the offset before the change: 02:30+01:00 is 01:30Z, shown as
// 03:30+02:00. The repeated 02:30 takes standard time, +01:00, which is the later of its two
// instants. The rows on either side of the repeated hour have one reading each.
INSTANTIATE_TEST_SUITE_P(
    Table, BerlinFromLocalTicks,
    ::testing::Values(
        LocalTicksCase{"2023-01-01T12:00:00Z", "2023-01-01T12:00:00.0000000+01:00"},
        LocalTicksCase{"2026-07-01T12:00:00Z", "2026-07-01T12:00:00.0000000+02:00"},
        LocalTicksCase{"2026-03-29T02:30:00Z", "2026-03-29T03:30:00.0000000+02:00"},  // skipped
        LocalTicksCase{"2026-10-25T02:30:00Z", "2026-10-25T02:30:00.0000000+01:00"},  // twice
        LocalTicksCase{"2026-10-25T01:59:59Z", "2026-10-25T01:59:59.0000000+02:00"},
        LocalTicksCase{"2026-10-25T03:00:00Z", "2026-10-25T03:00:00.0000000+01:00"}));

// Sao Paulo's daylight-saving time began at midnight itself (2018-11-04 00:00 became 01:00) and
// ended at midnight (2019-02-17 00:00 became 2019-02-16 23:00).
class SaoPauloTime : public ::testing::Test {
protected:
    // December is summer in the southern hemisphere, so daylight-saving time gives -120 minutes
    // here against -180 in standard time.
    void SetUp() override { ExpectZoneLoaded("America/Sao_Paulo", "2018-12-01T00:00:00Z", -120); }
    LocalZone zone{"America/Sao_Paulo"};
};

TEST_F(SaoPauloTime, ASkippedMidnightIsTheMomentOfTheChange) {
    // Midnight at -03:00 is 03:00Z, the very moment the clock jumps to 01:00-02:00. The next day
    // therefore starts at 01:00, since no 00:00 exists on that date.
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(At("2018-11-03T12:00:00-03:00")).ToString(),
              "2018-11-04T01:00:00.0000000-02:00");
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(At("2018-11-03T23:59:59-03:00")).ToString(),
              "2018-11-04T01:00:00.0000000-02:00");
    // Starting from that first moment must lead to the following day. Returning the same instant
    // would leave a caller that repeats the call stuck.
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(At("2018-11-04T01:00:00-02:00")).ToString(),
              "2018-11-05T00:00:00.0000000-02:00");
}

TEST_F(SaoPauloTime, AnHourRepeatedBeforeMidnightMakesA25HourDay) {
    const DateTimeOffset morning = At("2019-02-16T00:00:00-02:00");
    const DateTimeOffset midnight = DateTimeOffset::NextLocalMidnight(morning);
    // Midnight at the old offset, 02:00Z, is when the clock falls back to 23:00, so the day ends
    // an hour later at 03:00Z. From 02:00Z the day before, that makes 25 hours.
    EXPECT_EQ(midnight.ToString(), "2019-02-17T00:00:00.0000000-03:00");
    EXPECT_EQ(midnight - morning, Hours(25));
    // During the repeated hour, in either offset.
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(At("2019-02-16T23:30:00-02:00")), midnight);
    // The two readings of 23:30 are 01:30Z and 02:30Z, and both come before the same midnight at
    // 03:00Z.
    EXPECT_EQ(DateTimeOffset::NextLocalMidnight(At("2019-02-16T23:30:00-03:00")), midnight);
}

}  // namespace
}  // namespace Qor::Platform
