#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace Qor::Platform {

struct Culture;

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// An instant with the offset from UTC it is written in: the UTC time as ticks of 100 ns since
// 0001-01-01T00:00:00 (proleptic Gregorian calendar) and a whole number of minutes within
// ±14 hours. This is the saved form: `UtcTicks()` and `OffsetMinutes()`.
//
// The clock time (`Ticks()`, `Year()` ... `Millisecond()`, `Date()`) is the UTC time plus the
// offset. Both the UTC time and the clock time lie within 0001-01-01T00:00:00 and
// 9999-12-31T23:59:59.9999999; a value that would leave that range is an
// ArgumentOutOfRangeException, never a wrapped or clamped value (ToLocalTime alone clamps, see
// there). The default value is MinValue, 0001-01-01T00:00:00+00:00.
//
// Equality and ordering compare the UTC instant only: 12:00+01:00 equals 11:00+00:00
// (`EqualsExact` also compares the offsets).
//
// Local time is the system time zone as the C library has loaded it (TZ, or /etc/localtime;
// after changing TZ a process calls tzset()). Local offsets are read with localtime_r and
// truncated to whole minutes; historic offsets with seconds (local mean time) lose them.
class DateTimeOffset {
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks =
        3'155'378'975'999'999'999;  // 9999-12-31T23:59:59.9999999
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
    static constexpr int MaxOffsetMinutes = 14 * 60;

    static const DateTimeOffset MinValue;
    static const DateTimeOffset MaxValue;
    static const DateTimeOffset UnixEpoch;

    constexpr DateTimeOffset() = default;
    // The clock time `ticks` written at `offset`.
    DateTimeOffset(std::int64_t ticks, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, TimeSpan offset);
    DateTimeOffset(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   TimeSpan offset);

    // The UTC instant `utcTicks` written at `offset` (the saved form's reading).
    static DateTimeOffset FromUtcTicks(std::int64_t utcTicks, TimeSpan offset = TimeSpan::Zero);

    // Seconds and milliseconds since 1970-01-01T00:00:00Z, at offset 0. The ranges are those of
    // the type: -62135596800 to 253402300799 seconds.
    static DateTimeOffset FromUnixTimeSeconds(std::int64_t seconds);
    static DateTimeOffset FromUnixTimeMilliseconds(std::int64_t milliseconds);
    // Whole seconds and milliseconds since the Unix epoch, rounded toward negative infinity:
    // 1969-12-31T23:59:59.9 is -1 s and -100 ms.
    std::int64_t ToUnixTimeSeconds() const;
    std::int64_t ToUnixTimeMilliseconds() const;

    // The system clock, at offset 0 and at the local offset of the moment read.
    static DateTimeOffset UtcNow();
    static DateTimeOffset Now();

    // The instant at which the local clock reads `ticks`, written at the local offset of that
    // instant. A clock time that occurs twice (when the clocks go back) is the later instant, the
    // one in standard time; one that never occurs (when the clocks go forward) is read with the
    // offset in force before the change, so 02:30 on a day that skips from 02:00 to 03:00 is
    // 03:30.
    static DateTimeOffset FromLocalTicks(std::int64_t ticks);

    // The first moment after `instant` at which the local calendar date is the one after
    // `instant`'s local date, written at the local offset in force then. On a day with a
    // daylight-saving change the result is the real time away, 23 or 25 hours after the
    // previous midnight; where the clocks skip midnight itself (00:00 -> 01:00) it is the moment
    // of the change, 01:00 local. An `instant` exactly at local midnight gives the following one.
    static DateTimeOffset NextLocalMidnight(DateTimeOffset instant);

    constexpr std::int64_t UtcTicks() const { return utcTicks; }
    constexpr std::int64_t Ticks() const {
        return utcTicks + offsetMinutes * TimeSpan::TicksPerMinute;
    }
    constexpr int OffsetMinutes() const { return offsetMinutes; }
    constexpr TimeSpan Offset() const { return TimeSpan(offsetMinutes * TimeSpan::TicksPerMinute); }

    // Midnight of the clock time's calendar day, at the same offset.
    DateTimeOffset Date() const;
    TimeSpan TimeOfDay() const;
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfYear() const;
    ::Qor::Platform::DayOfWeek DayOfWeek() const;

    // The same instant at another offset, and at offset 0.
    DateTimeOffset ToOffset(TimeSpan offset) const;
    DateTimeOffset ToUniversalTime() const;
    // The same instant at the local offset in force then. Where the local clock time would leave
    // the type's range (MinValue at a negative offset), it is held at the range's end, which
    // moves the instant; it never fails.
    DateTimeOffset ToLocalTime() const;

    // Additions keep the offset. The fractional ones take the amount to the nearest whole
    // millisecond, halves away from zero (AddSeconds(0.0625) adds 63 ms).
    DateTimeOffset Add(TimeSpan value) const;
    DateTimeOffset Subtract(TimeSpan value) const;
    TimeSpan Subtract(DateTimeOffset other) const;
    DateTimeOffset AddTicks(std::int64_t ticks) const;
    DateTimeOffset AddMilliseconds(double milliseconds) const;
    DateTimeOffset AddSeconds(double seconds) const;
    DateTimeOffset AddMinutes(double minutes) const;
    DateTimeOffset AddHours(double hours) const;
    DateTimeOffset AddDays(double days) const;
    // Calendar months and years of the clock time; a day past the end of the new month becomes
    // its last day (2024-01-31 plus one month is 2024-02-29).
    DateTimeOffset AddMonths(int months) const;
    DateTimeOffset AddYears(int years) const;

    friend DateTimeOffset operator+(DateTimeOffset a, TimeSpan b) { return a.Add(b); }
    friend DateTimeOffset operator-(DateTimeOffset a, TimeSpan b) { return a.Subtract(b); }
    friend TimeSpan operator-(DateTimeOffset a, DateTimeOffset b) { return a.Subtract(b); }
    DateTimeOffset& operator+=(TimeSpan value) { return *this = Add(value); }
    DateTimeOffset& operator-=(TimeSpan value) { return *this = Subtract(value); }

    friend constexpr bool operator==(DateTimeOffset a, DateTimeOffset b) {
        return a.utcTicks == b.utcTicks;
    }
    friend constexpr std::strong_ordering operator<=>(DateTimeOffset a, DateTimeOffset b) {
        return a.utcTicks <=> b.utcTicks;
    }
    constexpr bool EqualsExact(DateTimeOffset other) const {
        return utcTicks == other.utcTicks && offsetMinutes == other.offsetMinutes;
    }

    // The round-trip text "yyyy-MM-ddTHH:mm:ss.fffffff+hh:mm" of the clock time and the offset:
    // "2026-03-29T00:00:00.0000000+01:00", "0001-01-01T00:00:00.0000000+00:00". Independent of
    // any culture.
    std::string ToString() const;
    // "", "o" and "O": the round-trip text; "s": "yyyy-MM-ddTHH:mm:ss" of the clock time;
    // "u": "yyyy-MM-dd HH:mm:ssZ" of the UTC time. Any other format is a FormatException.
    std::string ToString(std::string_view format, const Culture& culture) const;

    // Reads the round-trip text: "yyyy-MM-ddTHH:mm:ss", then optionally "." and 1 to 7 fraction
    // digits, then "Z" or "+hh:mm"/"-hh:mm" (at most 14:00). Nothing may precede or follow it.
    // Anything else, an impossible date or time, or a value outside the type's range is a
    // FormatException "String '<text>' was not recognized as a valid DateTime.".
    static DateTimeOffset Parse(std::string_view text);
    // The same; false (value untouched) instead of the error.
    static bool TryParse(std::string_view text, DateTimeOffset& value);

private:
    constexpr DateTimeOffset(std::int64_t utcTicks, std::int16_t offsetMinutes, int)
        : utcTicks(utcTicks), offsetMinutes(offsetMinutes) {}
    static DateTimeOffset Checked(std::int64_t clockTicks, int offsetMinutes);

    std::int64_t utcTicks = 0;
    std::int16_t offsetMinutes = 0;
};

inline constexpr DateTimeOffset DateTimeOffset::MinValue{0, 0, 0};
inline constexpr DateTimeOffset DateTimeOffset::MaxValue{DateTimeOffset::MaxTicks, 0, 0};
inline constexpr DateTimeOffset DateTimeOffset::UnixEpoch{DateTimeOffset::UnixEpochTicks, 0, 0};

}  // namespace Qor::Platform
