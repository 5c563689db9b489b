/*
 * Represents an instant as UTC ticks of 100 ns counted from 0001-01-01 plus an offset in whole
 * minutes, and converts it to and from calendar fields, Unix time, the system's local time and
 * text. Calendar work goes through day numbers relative to 1970. Values given as a local clock
 * pass through Checked, which subtracts the offset and requires both the clock and the UTC time to
 * be in range; the component readers rely on that when they divide ticks without handling
 * negatives. The fractional Add methods round to milliseconds, then go through AddTicks into
 * Checked.
 */
#include "platform/core/DateTimeOffset.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

constexpr std::int64_t ticksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t ticksPerMinute = TimeSpan::TicksPerMinute;
constexpr std::int64_t ticksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t unixEpochDays = DateTimeOffset::UnixEpochTicks / ticksPerDay;  // 719162
constexpr std::int64_t unixMinSeconds = -DateTimeOffset::UnixEpochTicks / ticksPerSecond;
// Both terms are cut to whole seconds before subtracting, which gives 253402300799, the last
// second of year 9999.
constexpr std::int64_t unixMaxSeconds =
    DateTimeOffset::MaxTicks / ticksPerSecond - DateTimeOffset::UnixEpochTicks / ticksPerSecond;
// The largest amount any addition may carry, in milliseconds: the whole range of the type.
constexpr double maxAddMilliseconds = 315'537'897'600'000.0;

// Integer division in C++ truncates toward zero; this rounds down instead for a positive divisor.
// FloorDiv(-1, 10) is -1 rather than 0, while FloorDiv(-20, 10) stays -2 because nothing remains.
constexpr std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's days_from_civil).
constexpr std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
    // Years are counted from March, so a leap day falls at the very end of a year and does not
    // shift the months after it. January and February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yearOfEra = static_cast<std::int64_t>(year - era * 400);  // [0, 399]
    // (153 * m + 2) / 5 is the number of days before month m counted from March: 0, 31, 61, 92 and
    // so on, following the 31/30 pattern without a table.
    const std::int64_t dayOfYear =
        (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;  // [0, 365]
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 the year becomes 1969, era 4, year of era 369 and day of year 306, so 584388
    // + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    int year, month, day;
};

// The inverse of DaysFromCivil (H. Hinnant's civil_from_days).
constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    // Subtracting 146096 first makes the truncating division round down for days before the era
    // that starts at year 0.
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;  // [0, 146096]
    // The correction terms take out the leap days before dividing by 365. On the last day of an
    // era, 146096, they give (146096 - 100 + 4 - 1) / 365 = 399; a plain division would give 400,
    // one year too many.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;  // [0, 399]
    const std::int64_t dayOfYear =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);  // [0, 365]
    // Inverts the month formula of DaysFromCivil: day 306 gives (1530 + 2) / 153 = 10, which the
    // lines below turn into January.
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;         // [0, 11]
    const auto day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const auto month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    // January and February were counted with the year before, so they get one year back here.
    return {static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0)), month, day};
}

// These pin the epoch constants at compile time: a wrong constant in either conversion that shifts
// these dates stops the build.
static_assert(DaysFromCivil(1970, 1, 1) == 0);
static_assert(DaysFromCivil(1, 1, 1) == -unixEpochDays);
static_assert(CivilFromDays(-unixEpochDays).year == 1);

constexpr bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must already be within 1 to 12, since it indexes the table directly.
constexpr int DaysInMonth(int year, int month) {
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : lengths[month - 1];
}

// Days since 0001-01-01, or -1 when the date does not exist within years 1 to 9999.
std::int64_t DayNumber(int year, int month, int day) {
    // The month is tested before DaysInMonth is called, and short-circuit evaluation keeps a bad
    // month from reaching its table.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        return -1;
    // 0001-01-01 gives 0, so -1 cannot be mistaken for a real day.
    return DaysFromCivil(year, month, day) + unixEpochDays;
}

// Expects non-negative ticks, for which the truncating division yields the day that contains them.
CivilDate DateOfTicks(std::int64_t ticks) {
    return CivilFromDays(ticks / ticksPerDay - unixEpochDays);
}

[[noreturn]] void ThrowDateArithmetic(const char* paramName) {
    throw ArgumentOutOfRangeException(
        paramName, "The added or subtracted value results in an un-representable DateTime.");
}

int ValidatedOffsetMinutes(TimeSpan offset) {
    // Offsets are stored in minutes, so a leftover of seconds would be lost silently if it were
    // accepted.
    if (offset.Ticks() % ticksPerMinute != 0)
        throw ArgumentException("Offset must be specified in whole minutes.", "offset");
    if (offset.Ticks() < -DateTimeOffset::MaxOffsetMinutes * ticksPerMinute ||
        offset.Ticks() > DateTimeOffset::MaxOffsetMinutes * ticksPerMinute)
        throw ArgumentOutOfRangeException("offset",
                                          "Offset must be within plus or minus 14 hours.");
    return static_cast<int>(offset.Ticks() / ticksPerMinute);
}

std::int64_t ClockTicks(int year, int month, int day, int hour, int minute, int second) {
    const std::int64_t days = DayNumber(year, month, day);
    if (days < 0)
        throw ArgumentOutOfRangeException(
            {}, "Year, Month, and Day parameters describe an un-representable DateTime.");
    // A leap second, written as second 60, is refused like any other value out of range.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        throw ArgumentOutOfRangeException(
            {}, "Hour, Minute, and Second parameters describe an un-representable DateTime.");
    return days * ticksPerDay + ((hour * 60LL + minute) * 60 + second) * ticksPerSecond;
}

// The local offset of the system time zone at a UTC instant, in whole minutes within ±14 hours;
// 0 where the C library knows no answer.
int LocalOffsetMinutesAt(std::int64_t utcTicks) {
    // Rounding down matters before 1970: half a second before the epoch belongs to second -1, and
    // truncation would ask about second 0. It also lets FromLocalTicks probe instants slightly
    // before tick 0.
    const std::time_t seconds = static_cast<std::time_t>(
        FloorDiv(utcTicks - DateTimeOffset::UnixEpochTicks, ticksPerSecond));
    std::tm parts{};
    if (localtime_r(&seconds, &parts) == nullptr) return 0;
    // tm_gmtoff is in seconds, and a remainder is dropped toward zero: an offset of -17762 seconds
    // becomes -296 minutes.
    const long minutes = parts.tm_gmtoff / 60;
    // Clamping keeps the result acceptable to ValidatedOffsetMinutes, which would otherwise throw
    // when the callers pass it on.
    if (minutes > DateTimeOffset::MaxOffsetMinutes) return DateTimeOffset::MaxOffsetMinutes;
    if (minutes < -DateTimeOffset::MaxOffsetMinutes) return -DateTimeOffset::MaxOffsetMinutes;
    return static_cast<int>(minutes);
}

std::int64_t LocalClockAt(std::int64_t utcTicks) {
    return utcTicks + LocalOffsetMinutesAt(utcTicks) * ticksPerMinute;
}

// ---- text ---------------------------------------------------------------------------------

// Every field written here (year 1 to 9999, clock parts, offset parts) is non-negative.
void AppendDigits(std::string& out, std::int64_t value, int width) {
    Detail::AppendPaddedDigits(out, static_cast<std::uint64_t>(value), width);
}

// Writes the ticks exactly as given, so the caller decides between local clock and UTC. The part
// below a second is dropped; ToString adds it itself.
void AppendDateAndTime(std::string& out, std::int64_t ticks, char separator) {
    const CivilDate date = DateOfTicks(ticks);
    const std::int64_t withinDay = ticks % ticksPerDay;
    AppendDigits(out, date.year, 4);
    out += '-';
    AppendDigits(out, date.month, 2);
    out += '-';
    AppendDigits(out, date.day, 2);
    out += separator;
    AppendDigits(out, withinDay / TimeSpan::TicksPerHour, 2);
    out += ':';
    AppendDigits(out, withinDay / ticksPerMinute % 60, 2);
    out += ':';
    AppendDigits(out, withinDay / ticksPerSecond % 60, 2);
}

// A cursor over text it does not own, so the characters must outlive the reader. Take and Digits
// leave the position alone when they fail, which lets the parser test for optional parts; Fraction
// may already have advanced when it fails.
class TextReader {
public:
    explicit TextReader(std::string_view text) : text(text) {}

    bool AtEnd() const { return position == text.size(); }
    bool Take(char c) {
        if (position < text.size() && text[position] == c) {
            ++position;
            return true;
        }
        return false;
    }
    // Exactly `count` decimal digits.
    bool Digits(int count, int& value) {
        // The position never passes the end of the text, so this unsigned subtraction cannot wrap.
        if (text.size() - position < static_cast<std::size_t>(count)) return false;
        int result = 0;
        for (int i = 0; i < count; ++i) {
            const char c = text[position + static_cast<std::size_t>(i)];
            if (c < '0' || c > '9') return false;
            result = result * 10 + (c - '0');
        }
        position += static_cast<std::size_t>(count);
        value = result;
        return true;
    }
    // 1 to 7 digits, as ticks within a second.
    bool Fraction(std::int64_t& ticks) {
        std::int64_t result = 0;
        int count = 0;
        while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
            // An eighth digit is an error rather than being rounded or cut off, because a tick is
            // the seventh decimal place.
            if (++count > 7) return false;
            result = result * 10 + (text[position++] - '0');
        }
        if (count == 0) return false;
        // Pads to seven places: "5" becomes 5000000 ticks and "123" becomes 1230000.
        for (int i = count; i < 7; ++i) result *= 10;
        ticks = result;
        return true;
    }

private:
    std::string_view text;
    std::size_t position = 0;
};

// Accepts a strict date and time with 'T', an optional fraction and a required 'Z' or signed
// offset. The outputs are written only once everything has passed, so a failure leaves them as
// they were.
bool ParseRoundTrip(std::string_view text, std::int64_t& utcTicks, int& offsetMinutes) {
    TextReader reader(text);
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!reader.Digits(4, year) || !reader.Take('-') || !reader.Digits(2, month) ||
        !reader.Take('-') || !reader.Digits(2, day) || !reader.Take('T') ||
        !reader.Digits(2, hour) || !reader.Take(':') || !reader.Digits(2, minute) ||
        !reader.Take(':') || !reader.Digits(2, second))
        return false;
    std::int64_t fraction = 0;
    // The point itself is optional, but once it is there at least one digit must follow.
    if (reader.Take('.') && !reader.Fraction(fraction)) return false;

    int offset = 0;
    if (!reader.Take('Z')) {
        int sign = 0;
        if (reader.Take('+'))
            sign = 1;
        else if (reader.Take('-'))
            sign = -1;
        else
            return false;
        int offsetHours = 0, offsetMinutesPart = 0;
        if (!reader.Digits(2, offsetHours) || !reader.Take(':') ||
            !reader.Digits(2, offsetMinutesPart))
            return false;
        if (offsetMinutesPart > 59) return false;
        // The sign covers hours and minutes together, so "-05:30" gives -330. The range test
        // afterwards is what refuses "+14:30".
        offset = sign * (offsetHours * 60 + offsetMinutesPart);
        if (offset > DateTimeOffset::MaxOffsetMinutes || offset < -DateTimeOffset::MaxOffsetMinutes)
            return false;
    }
    // Trailing characters, including spaces, make the whole text invalid.
    if (!reader.AtEnd()) return false;

    const std::int64_t days = DayNumber(year, month, day);
    // The fields come from digits alone and cannot be negative, so upper bounds suffice here;
    // DayNumber checks the date.
    if (days < 0 || hour > 23 || minute > 59 || second > 59) return false;
    const std::int64_t clock =
        days * ticksPerDay + ((hour * 60LL + minute) * 60 + second) * ticksPerSecond + fraction;
    // Text gives the local clock, so the offset is subtracted: midnight at +02:00 is 22:00 UTC on
    // the day before.
    const std::int64_t utc = clock - offset * ticksPerMinute;
    // A valid local date can still fall outside in UTC, as 0001-01-01T00:00:00+01:00 does.
    if (utc < DateTimeOffset::MinTicks || utc > DateTimeOffset::MaxTicks) return false;
    utcTicks = utc;
    offsetMinutes = offset;
    return true;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------

DateTimeOffset DateTimeOffset::Checked(std::int64_t clockTicks, int offsetMinutes) {
    // Takes the local clock, not UTC. The offset is expected to be validated already, which also
    // makes the cast to 16 bits below lossless.
    if (clockTicks < MinTicks || clockTicks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    const std::int64_t utc = clockTicks - offsetMinutes * ticksPerMinute;
    if (utc < MinTicks || utc > MaxTicks)
        throw ArgumentOutOfRangeException("offset",
                                          "The UTC time represented when the offset is applied "
                                          "must be between year 0 and 10,000.");
    return DateTimeOffset(utc, static_cast<std::int16_t>(offsetMinutes), 0);
}

// The offset is validated while the argument is evaluated, so a bad offset is reported before bad
// ticks.
DateTimeOffset::DateTimeOffset(std::int64_t ticks, TimeSpan offset) {
    *this = Checked(ticks, ValidatedOffsetMinutes(offset));
}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               TimeSpan offset)
    : DateTimeOffset(year, month, day, hour, minute, second, 0, offset) {}

DateTimeOffset::DateTimeOffset(int year, int month, int day, int hour, int minute, int second,
                               int millisecond, TimeSpan offset) {
    // The order of the checks decides which exception a caller sees when several arguments are
    // bad: offset, date, time of day, millisecond, then the resulting range.
    const int minutes = ValidatedOffsetMinutes(offset);
    std::int64_t clock = ClockTicks(year, month, day, hour, minute, second);
    if (millisecond < 0 || millisecond > 999)
        throw ArgumentOutOfRangeException("millisecond",
                                          "Valid values are between 0 and 999, inclusive.");
    clock += millisecond * TimeSpan::TicksPerMillisecond;
    *this = Checked(clock, minutes);
}

// The mirror image of Checked: UTC comes in and the local clock is derived from it by adding the
// offset, with both held to the same range.
DateTimeOffset DateTimeOffset::FromUtcTicks(std::int64_t utcTicks, TimeSpan offset) {
    const int minutes = ValidatedOffsetMinutes(offset);
    if (utcTicks < MinTicks || utcTicks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "utcTicks",
            "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    const std::int64_t clock = utcTicks + minutes * ticksPerMinute;
    if (clock < MinTicks || clock > MaxTicks)
        throw ArgumentOutOfRangeException("offset",
                                          "The UTC time represented when the offset is applied "
                                          "must be between year 0 and 10,000.");
    return DateTimeOffset(utcTicks, static_cast<std::int16_t>(minutes), 0);
}

DateTimeOffset DateTimeOffset::FromUnixTimeSeconds(std::int64_t seconds) {
    // Checked before multiplying, so the conversion to ticks cannot overflow.
    if (seconds < unixMinSeconds || seconds > unixMaxSeconds)
        throw ArgumentOutOfRangeException(
            "seconds", "Valid values are between -62135596800 and 253402300799, inclusive.");
    return DateTimeOffset(seconds * ticksPerSecond + UnixEpochTicks, 0, 0);
}

DateTimeOffset DateTimeOffset::FromUnixTimeMilliseconds(std::int64_t milliseconds) {
    // The extra 999 admits the milliseconds within the last valid second.
    if (milliseconds < unixMinSeconds * 1000 || milliseconds > unixMaxSeconds * 1000 + 999)
        throw ArgumentOutOfRangeException(
            "milliseconds",
            "Valid values are between -62135596800000 and 253402300799999, inclusive.");
    return DateTimeOffset(milliseconds * TimeSpan::TicksPerMillisecond + UnixEpochTicks, 0, 0);
}

// The UTC ticks are never negative, so truncating them before subtracting the epoch rounds
// toward negative infinity.
std::int64_t DateTimeOffset::ToUnixTimeSeconds() const {
    // Half a second before the epoch gives 62135596799 - 62135596800 = -1, whereas subtracting
    // first and then dividing would give 0.
    return utcTicks / ticksPerSecond - UnixEpochTicks / ticksPerSecond;
}

std::int64_t DateTimeOffset::ToUnixTimeMilliseconds() const {
    return utcTicks / TimeSpan::TicksPerMillisecond -
           UnixEpochTicks / TimeSpan::TicksPerMillisecond;
}

DateTimeOffset DateTimeOffset::UtcNow() {
    const auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    // The system clock counts from 1970; 100 ns make one tick, and rounding down treats a clock
    // set before 1970 the same way as later times.
    return FromUtcTicks(FloorDiv(sinceEpoch.count(), 100) + UnixEpochTicks);
}

DateTimeOffset DateTimeOffset::Now() { return UtcNow().ToLocalTime(); }

DateTimeOffset DateTimeOffset::FromLocalTicks(std::int64_t ticks) {
    if (ticks < MinTicks || ticks > MaxTicks)
        throw ArgumentOutOfRangeException(
            "ticks", "Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
    // Every instant whose local clock reads `ticks` lies within 14 hours of `ticks` read as UTC.
    // With at most one offset change in that window, the offsets at its two ends are the only
    // candidates; each is right when the instant it gives has that offset.
    const std::int64_t window = MaxOffsetMinutes * ticksPerMinute;
    // Take a zone that goes from +120 to +60 at 01:00 UTC. For the repeated clock time 02:30,
    // before is 120 and after is 60, which give the candidates 00:30 and 01:30 UTC.
    const int before = LocalOffsetMinutesAt(ticks - window);
    const int after = LocalOffsetMinutesAt(ticks + window);
    const std::int64_t readBefore = ticks - before * ticksPerMinute;
    const std::int64_t readAfter = ticks - after * ticksPerMinute;
    const bool beforeHolds = LocalOffsetMinutesAt(readBefore) == before;
    const bool afterHolds = LocalOffsetMinutesAt(readAfter) == after;
    // If the zone goes from +60 to +120 at 01:00 UTC, clock time 02:30 does not exist and neither
    // candidate holds. Reading it with the earlier offset gives 01:30 UTC, which displays as
    // 03:30.
    std::int64_t utc = readBefore;  // also the reading of a skipped clock time
    // When both hold and differ, the clock time occurs twice and the later instant is taken: 01:30
    // UTC in the example above.
    if (beforeHolds && afterHolds)
        utc = readBefore > readAfter ? readBefore : readAfter;
    else if (afterHolds)
        utc = readAfter;
    // The offset is looked up again because for a skipped time it differs from the one used to
    // compute utc. An instant pushed out of range by the offset throws here.
    return FromUtcTicks(utc, TimeSpan(LocalOffsetMinutesAt(utc) * ticksPerMinute));
}

// Only the instant counts; the offset it carries is ignored in favour of the system zone's. The
// result lies strictly after the instant, so one already at local midnight gives the next day's.
DateTimeOffset DateTimeOffset::NextLocalMidnight(DateTimeOffset instant) {
    const std::int64_t utc = instant.utcTicks;
    const int offset = LocalOffsetMinutesAt(utc);
    const std::int64_t clock = utc + offset * ticksPerMinute;
    const std::int64_t midnight =
        (FloorDiv(clock, ticksPerDay) + 1) * ticksPerDay;  // local clock ticks
    if (midnight > MaxTicks) ThrowDateArithmetic("instant");

    // The usual case: no offset change before midnight, which then comes at the same offset.
    const std::int64_t sameOffset = midnight - offset * ticksPerMinute;
    // The offset must still be the same at the computed instant, otherwise the clock there would
    // not read midnight.
    if (LocalOffsetMinutesAt(sameOffset) == offset)
        return FromUtcTicks(sameOffset, TimeSpan(offset * ticksPerMinute));

    // An offset change lies between: search the whole seconds (offsets change only on them) for
    // the first one whose local clock has reached midnight. It lies within three days: the
    // clock is at most one day from midnight and offsets differ by at most 28 hours.
    std::int64_t before = FloorDiv(utc, ticksPerSecond);  // its clock is still before midnight
    std::int64_t reached = before + 3 * 86'400;
    // Throughout the loop the clock at before is short of midnight and the clock at reached is at
    // or past it. Halving 259200 seconds takes about 18 lookups.
    while (reached - before > 1) {
        const std::int64_t middle = before + (reached - before) / 2;
        if (LocalClockAt(middle * ticksPerSecond) >= midnight)
            reached = middle;
        else
            before = middle;
    }
    // Where the zone skips midnight itself, for instance jumping from 00:00 to 01:00, this is the
    // first second after the jump and its clock reads 01:00.
    const std::int64_t result = reached * ticksPerSecond;
    return FromUtcTicks(result, TimeSpan(LocalOffsetMinutesAt(result) * ticksPerMinute));
}

// ---- components ---------------------------------------------------------------------------

DateTimeOffset DateTimeOffset::Date() const {
    // Midnight is taken at the value's own offset, not the system zone's. It goes through Checked
    // because it can leave the range in UTC: 0001-01-01T01:00 at +01:00 is tick 0, and its
    // midnight would be an hour earlier, so it throws.
    const std::int64_t clock = Ticks();
    return Checked(clock - clock % ticksPerDay, offsetMinutes);
}

TimeSpan DateTimeOffset::TimeOfDay() const { return TimeSpan(Ticks() % ticksPerDay); }
int DateTimeOffset::Year() const { return DateOfTicks(Ticks()).year; }
int DateTimeOffset::Month() const { return DateOfTicks(Ticks()).month; }
int DateTimeOffset::Day() const { return DateOfTicks(Ticks()).day; }
int DateTimeOffset::Hour() const {
    return static_cast<int>(Ticks() % ticksPerDay / TimeSpan::TicksPerHour);
}
// No reduction to the day is needed first, since a day is a whole number of hours; the same holds
// for seconds and milliseconds.
int DateTimeOffset::Minute() const { return static_cast<int>(Ticks() / ticksPerMinute % 60); }
int DateTimeOffset::Second() const { return static_cast<int>(Ticks() / ticksPerSecond % 60); }
int DateTimeOffset::Millisecond() const {
    return static_cast<int>(Ticks() / TimeSpan::TicksPerMillisecond % 1000);
}

int DateTimeOffset::DayOfYear() const {
    const CivilDate date = DateOfTicks(Ticks());
    // Counts from 1, so December 31 is day 365, or 366 in a leap year.
    return static_cast<int>(Ticks() / ticksPerDay - DayNumber(date.year, 1, 1)) + 1;
}

::Qor::Platform::DayOfWeek DateTimeOffset::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<::Qor::Platform::DayOfWeek>((Ticks() / ticksPerDay + 1) % 7);
}

// ---- conversions and arithmetic -----------------------------------------------------------

DateTimeOffset DateTimeOffset::ToOffset(TimeSpan offset) const {
    const int minutes = ValidatedOffsetMinutes(offset);
    const std::int64_t clock = utcTicks + minutes * ticksPerMinute;
    // Tested here first so that the caller gets the date arithmetic message rather than the one
    // from Checked. The instant itself does not change.
    if (clock < MinTicks || clock > MaxTicks) ThrowDateArithmetic("offset");
    return Checked(clock, minutes);
}

DateTimeOffset DateTimeOffset::ToUniversalTime() const { return DateTimeOffset(utcTicks, 0, 0); }

DateTimeOffset DateTimeOffset::ToLocalTime() const {
    const int minutes = LocalOffsetMinutesAt(utcTicks);
    std::int64_t clock = utcTicks + minutes * ticksPerMinute;
    // Near the ends of the range the clock is clamped instead of throwing, and UTC is then
    // recomputed from it, so the instant shifts. The largest value in a zone at +60 comes back one
    // hour earlier, with its clock at the maximum.
    if (clock < MinTicks) clock = MinTicks;
    if (clock > MaxTicks) clock = MaxTicks;
    return DateTimeOffset(clock - minutes * ticksPerMinute, static_cast<std::int16_t>(minutes), 0);
}

DateTimeOffset DateTimeOffset::AddTicks(std::int64_t ticks) const {
    const std::int64_t clock = Ticks();
    // Compares against the room left on either side instead of adding first, since clock + ticks
    // could overflow for a large argument.
    if (ticks > MaxTicks - clock || ticks < MinTicks - clock) ThrowDateArithmetic("value");
    return Checked(clock + ticks, offsetMinutes);
}

DateTimeOffset DateTimeOffset::Add(TimeSpan value) const { return AddTicks(value.Ticks()); }

DateTimeOffset DateTimeOffset::Subtract(TimeSpan value) const {
    // INT64_MIN has no positive counterpart, so negating it would overflow.
    if (value.Ticks() == INT64_MIN) ThrowDateArithmetic("value");
    return AddTicks(-value.Ticks());
}

TimeSpan DateTimeOffset::Subtract(DateTimeOffset other) const {
    return TimeSpan(utcTicks - other.utcTicks);  // both within [0, MaxTicks]: cannot overflow
}

namespace {
std::int64_t RoundedMilliseconds(double value, double millisecondsPerUnit) {
    // Halves round away from zero: 1.5 ms becomes 2 and -1.5 ms becomes -2. An amount below half a
    // millisecond adds nothing.
    const double milliseconds = std::round(value * millisecondsPerUnit);
    // Written as a negated range test so that NaN, for which each comparison is false, is refused
    // too. The bound also keeps the cast and the later multiplication into ticks within 64 bits.
    if (!(milliseconds > -maxAddMilliseconds && milliseconds < maxAddMilliseconds))
        throw ArgumentOutOfRangeException("value", "Value to add was out of range.");
    return static_cast<std::int64_t>(milliseconds);
}
}  // namespace

DateTimeOffset DateTimeOffset::AddMilliseconds(double milliseconds) const {
    return AddTicks(RoundedMilliseconds(milliseconds, 1) * TimeSpan::TicksPerMillisecond);
}
DateTimeOffset DateTimeOffset::AddSeconds(double seconds) const {
    return AddTicks(RoundedMilliseconds(seconds, 1000) * TimeSpan::TicksPerMillisecond);
}
DateTimeOffset DateTimeOffset::AddMinutes(double minutes) const {
    return AddTicks(RoundedMilliseconds(minutes, 60'000) * TimeSpan::TicksPerMillisecond);
}
DateTimeOffset DateTimeOffset::AddHours(double hours) const {
    return AddTicks(RoundedMilliseconds(hours, 3'600'000) * TimeSpan::TicksPerMillisecond);
}
// A day is a fixed 86400000 ms and the offset is kept, so a change of the system's offset has no
// effect; 0.5 adds 43200000 ms.
DateTimeOffset DateTimeOffset::AddDays(double days) const {
    return AddTicks(RoundedMilliseconds(days, 86'400'000) * TimeSpan::TicksPerMillisecond);
}

DateTimeOffset DateTimeOffset::AddMonths(int months) const {
    if (months < -120'000 || months > 120'000)
        throw ArgumentOutOfRangeException("months", "Months value must be between +/-120000.");
    const std::int64_t clock = Ticks();
    const CivilDate date = DateOfTicks(clock);
    // Months are numbered from zero across years so that carrying is plain division. January 2024
    // plus 1 is 24289, giving year 2024 and month 2; minus 1 it is 24287, giving December 2023.
    const std::int64_t monthIndex = date.year * 12LL + (date.month - 1) + months;
    const std::int64_t year = FloorDiv(monthIndex, 12);
    // With the year confined here and the day limited below, DayNumber cannot return -1.
    if (year < 1 || year > 9999) ThrowDateArithmetic("months");
    const int month = static_cast<int>(monthIndex - year * 12) + 1;
    // A day the target month lacks becomes its last day: January 31, 2024 plus one month is
    // February 29. Going back a month then gives January 29, so the operation is not reversible.
    const int day = std::min(date.day, DaysInMonth(static_cast<int>(year), month));
    const std::int64_t days = DayNumber(static_cast<int>(year), month, day);
    return Checked(days * ticksPerDay + clock % ticksPerDay, offsetMinutes);
}

DateTimeOffset DateTimeOffset::AddYears(int years) const {
    if (years < -10'000 || years > 10'000)
        throw ArgumentOutOfRangeException("years", "Years value must be between +/-10000.");
    // The limit of 10000 years is exactly the 120000 months AddMonths accepts, and it keeps the
    // product within an int. February 29 plus one year becomes February 28.
    return AddMonths(years * 12);
}

// ---- text ---------------------------------------------------------------------------------

std::string DateTimeOffset::ToString() const {
    std::string out;
    // The exact length of the result: 10 for the date, 1 for 'T', 8 for the time, 8 for the
    // fraction with its point and 6 for the offset.
    out.reserve(33);
    const std::int64_t clock = Ticks();
    AppendDateAndTime(out, clock, 'T');
    out += '.';
    AppendDigits(out, clock % ticksPerSecond, 7);
    out += offsetMinutes < 0 ? '-' : '+';
    // The sign is written separately and the digits need a non-negative value, so -330 is split as
    // 330 into "05" and "30". A zero offset is written "+00:00", not 'Z'; the parser reads both.
    const int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    AppendDigits(out, magnitude / 60, 2);
    out += ':';
    AppendDigits(out, magnitude % 60, 2);
    return out;
}

// The culture has no effect, as these formats are the same in every language. An empty format
// means the round-trip form.
std::string DateTimeOffset::ToString(std::string_view format, const Culture&) const {
    if (format.empty() || format == "o" || format == "O") return ToString();
    std::string out;
    // This form writes the local clock without its offset, so the instant cannot be recovered from
    // the text; "u" converts to UTC first and says so with 'Z'. Both drop the fraction of a
    // second.
    if (format == "s") {
        AppendDateAndTime(out, Ticks(), 'T');
    } else if (format == "u") {
        AppendDateAndTime(out, utcTicks, ' ');
        out += 'Z';
    } else {
        throw FormatException("Input string was not in a correct format.");
    }
    return out;
}

DateTimeOffset DateTimeOffset::Parse(std::string_view text) {
    // Parse shares the strict rules of TryParse and differs just in throwing, with the rejected
    // text quoted in the message.
    DateTimeOffset value;
    if (!TryParse(text, value))
        throw FormatException("String '" + std::string(text) +
                              "' was not recognized as a valid DateTime.");
    return value;
}

bool DateTimeOffset::TryParse(std::string_view text, DateTimeOffset& value) {
    std::int64_t utc = 0;
    int minutes = 0;
    if (!ParseRoundTrip(text, utc, minutes)) return false;
    // Built directly, without Checked, because ParseRoundTrip has already confirmed the ranges of
    // clock, offset and UTC. On failure the caller's value is left untouched.
    value = DateTimeOffset(utc, static_cast<std::int16_t>(minutes), 0);
    return true;
}

}  // namespace Qor::Platform
