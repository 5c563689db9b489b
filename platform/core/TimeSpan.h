#pragma once
#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace Qor::Platform {

struct Culture;

// A signed duration in ticks of 100 nanoseconds; the saved form is the 64-bit tick count.
//
// Conversions from a floating-point number of milliseconds, seconds, minutes, hours or days take
// the value to the nearest whole millisecond, halves away from zero (FromSeconds(0.0625) is
// 63 ms, FromSeconds(-0.0625) is -63 ms); FromTicks is exact. A NaN is an ArgumentException, a
// value beyond the range (infinities included) an OverflowException "TimeSpan overflowed because
// the duration is too long.". Arithmetic that leaves the range is the same OverflowException,
// never a wrapped value.
//
// The components (Days, Hours, Minutes, Seconds, Milliseconds) are truncated toward zero and
// carry the sign of the duration: -90 s has Minutes -1 and Seconds -30.
class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    static const TimeSpan Zero;
    static const TimeSpan MaxValue;
    static const TimeSpan MinValue;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks(ticks) {}
    // Whole components; the total may have mixed signs (1 h, -30 min is 30 min). A total beyond
    // the range is an ArgumentOutOfRangeException.
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromMilliseconds(double milliseconds);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    constexpr std::int64_t Ticks() const { return ticks; }
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const {
        return static_cast<int>(ticks / TicksPerMillisecond % 1000);
    }

    double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    TimeSpan Add(TimeSpan other) const;
    TimeSpan Subtract(TimeSpan other) const;
    // MinValue has no negation and no duration: both are an OverflowException.
    TimeSpan Negate() const;
    TimeSpan Duration() const;

    friend TimeSpan operator+(TimeSpan a, TimeSpan b) { return a.Add(b); }
    friend TimeSpan operator-(TimeSpan a, TimeSpan b) { return a.Subtract(b); }
    TimeSpan operator-() const { return Negate(); }
    TimeSpan operator+() const { return *this; }
    TimeSpan& operator+=(TimeSpan other) { return *this = Add(other); }
    TimeSpan& operator-=(TimeSpan other) { return *this = Subtract(other); }

    friend constexpr bool operator==(TimeSpan, TimeSpan) = default;
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

    // The constant form "[-][d.]hh:mm:ss[.fffffff]": "00:00:00", "1.02:03:04.5000000".
    std::string ToString() const;

    // Standard formats: "" , "c", "t", "T" (the constant form), "g" ("[-][d:]h:mm:ss[.FFFFFFF]")
    // and "G" ("[-]d:hh:mm:ss.fffffff"), whose decimal separator is the culture's. Any longer
    // text is a custom format: "d" to "dddddddd" (whole days, at least that many digits), "h",
    // "hh", "m", "mm", "s", "ss" (the components within the day, hour and minute), "f" to
    // "fffffff" and "F" to "FFFFFFF" (fractions of a second, cut off, "F" without trailing
    // zeros), "%x" for a single specifier, "\x" for a literal character and '...' or "..." for
    // literal text. Components are written without the sign ("s\s" of -90 s is "30s"). Any other
    // character, a repeated specifier beyond its width or an unknown standard letter is a
    // FormatException.
    std::string ToString(std::string_view format) const;
    std::string ToString(std::string_view format, const Culture& culture) const;

private:
    std::int64_t ticks = 0;
};

inline constexpr TimeSpan TimeSpan::Zero{0};
inline constexpr TimeSpan TimeSpan::MaxValue{INT64_MAX};
inline constexpr TimeSpan TimeSpan::MinValue{INT64_MIN};

}  // namespace Qor::Platform
