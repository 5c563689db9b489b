/*
 * Builds time spans from whole or fractional units, does overflow-checked arithmetic on them and
 * turns them into text, all on a signed 64-bit tick count. The fractional factories share one
 * routine that scales to milliseconds, rounds, checks the range and only then converts to ticks.
 * Formatting first splits the count into a sign and unsigned components, and the constant,
 * standard and custom writers then read from that split. Results outside the range and malformed
 * formats end in exceptions, so no wrapped value or partial text reaches the caller.
 */
#include "platform/core/TimeSpan.h"

#include <cmath>

#include "platform/core/Culture.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

constexpr const char* overflowMessage = "TimeSpan overflowed because the duration is too long.";
// Integer division cuts the limit to 922337203685477 whole milliseconds. That is below 2^53, so
// the double holds it exactly, and multiplying it back by 10000 still fits 64 bits.
constexpr double maxMilliseconds = static_cast<double>(INT64_MAX / TimeSpan::TicksPerMillisecond);
constexpr double minMilliseconds = static_cast<double>(INT64_MIN / TimeSpan::TicksPerMillisecond);

// `value` units of `millisecondsPerUnit` milliseconds, to the nearest millisecond.
TimeSpan Interval(double value, double millisecondsPerUnit, const char* paramName) {
    if (std::isnan(value))
        throw ArgumentException("TimeSpan does not accept floating point Not-a-Number values.",
                                paramName);
    // std::round takes halves away from zero exactly; adding 0.5 before truncating would not
    // (0.49999999999999994 + 0.5 is 1 in double arithmetic).
    const double milliseconds = std::round(value * millisecondsPerUnit);
    // The check must come before the cast, because converting an out-of-range double to an integer
    // is undefined. Infinities fail the comparison too and are reported as overflow.
    if (!(milliseconds >= minMilliseconds && milliseconds <= maxMilliseconds))
        throw OverflowException(overflowMessage);
    return TimeSpan(static_cast<std::int64_t>(milliseconds) * TimeSpan::TicksPerMillisecond);
}

[[noreturn]] void Overflow() { throw OverflowException(overflowMessage); }

// The first `digits` decimal digits of the fraction of a second, `fraction` being 0 to 9999999
// ticks; without trailing zeros when `trimZeros` (possibly nothing at all).
void AppendFraction(std::string& out, std::uint64_t fraction, int digits, bool trimZeros) {
    // Dividing by ten once for each digit not wanted cuts off rather than rounds: 1234567 ticks
    // with 2 digits gives 12.
    std::uint64_t scaled = fraction;
    for (int i = digits; i < 7; ++i) scaled /= 10;
    int width = digits;
    if (trimZeros) {
        // Width shrinks along with the value so that leading zeros survive: 0050000 with 7 digits
        // becomes 5 with width 3, written as "005". A zero fraction runs the width down to 0 and
        // writes nothing.
        while (width > 0 && scaled % 10 == 0) {
            scaled /= 10;
            --width;
        }
        if (width == 0) return;
    }
    Detail::AppendPaddedDigits(out, scaled, width);
}

[[noreturn]] void BadFormat() {
    throw FormatException("Input string was not in a correct format.");
}

// The magnitude of a duration, broken into components, with the sign kept apart. The fraction is
// in ticks below one second.
struct Parts {
    bool negative;
    std::uint64_t days, hours, minutes, seconds, fraction;
};

Parts Split(std::int64_t ticks) {
    const bool negative = ticks < 0;
    // The magnitude of INT64_MIN does not fit a signed value; it does fit an unsigned one.
    const std::uint64_t magnitude = negative ? std::uint64_t{0} - static_cast<std::uint64_t>(ticks)
                                             : static_cast<std::uint64_t>(ticks);
    const auto perDay = static_cast<std::uint64_t>(TimeSpan::TicksPerDay);
    // Hours need no further modulo because this remainder is less than a day. For -90 s the
    // magnitude is 900000000 ticks, giving minutes 1 and seconds 90 % 60 = 30, with negative set.
    const std::uint64_t withinDay = magnitude % perDay;
    return {negative,
            magnitude / perDay,
            withinDay / static_cast<std::uint64_t>(TimeSpan::TicksPerHour),
            withinDay / static_cast<std::uint64_t>(TimeSpan::TicksPerMinute) % 60,
            withinDay / static_cast<std::uint64_t>(TimeSpan::TicksPerSecond) % 60,
            withinDay % static_cast<std::uint64_t>(TimeSpan::TicksPerSecond)};
}

// Walks the format once, with each case setting how many characters it consumed. The sign in the
// parts is not written, so a caller's format yields the same text for 90 s and -90 s.
void AppendCustom(std::string& out, const Parts& parts, std::string_view format) {
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        std::size_t run = 1;
        switch (c) {
            case 'd':
            case 'h':
            case 'm':
            case 's':
            case 'f':
            case 'F': {
                while (i + run < format.size() && format[i + run] == c) ++run;
                // Eight digits are enough for the longest duration, 10675199 days, and seven cover
                // every tick of a second. The run length is the width to write.
                const std::size_t limit = c == 'd' ? 8 : (c == 'f' || c == 'F') ? 7 : 2;
                if (run > limit) BadFormat();
                const int width = static_cast<int>(run);
                if (c == 'd') Detail::AppendPaddedDigits(out, parts.days, width);
                if (c == 'h') Detail::AppendPaddedDigits(out, parts.hours, width);
                if (c == 'm') Detail::AppendPaddedDigits(out, parts.minutes, width);
                if (c == 's') Detail::AppendPaddedDigits(out, parts.seconds, width);
                if (c == 'f') AppendFraction(out, parts.fraction, width, false);
                if (c == 'F') AppendFraction(out, parts.fraction, width, true);
                break;
            }
            case '\'':
            case '"': {
                // The literal ends at the next quote of the same kind, so the other kind may
                // appear inside it; a backslash has no special meaning there. For 'ab' at position
                // 0 the close is 3 and the run is 4, covering both quotes.
                const std::size_t close = format.find(c, i + 1);
                if (close == std::string_view::npos) BadFormat();
                out.append(format.substr(i + 1, close - i - 1));
                run = close - i + 1;
                break;
            }
            case '\\':
                if (i + 1 >= format.size()) BadFormat();
                out += format[i + 1];
                run = 2;
                break;
            case '%':
                // "%d" is the single specifier d; "%%" and a trailing "%" mean nothing.
                if (i + 1 >= format.size() || format[i + 1] == '%') BadFormat();
                // Only the percent sign is consumed; the specifier after it is handled by the next
                // pass of the loop.
                run = 1;
                break;
            default:
                BadFormat();
        }
        i += run;
    }
}

}  // namespace

TimeSpan::TimeSpan(int hours, int minutes, int seconds) : TimeSpan(0, hours, minutes, seconds, 0) {}

TimeSpan::TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds) {
    // Every part fits 64 bits before the last scaling (|days| * 86400000 < 2^58); only that one
    // can overflow.
    const std::int64_t totalMilliseconds =
        ((static_cast<std::int64_t>(days) * 24 + hours) * 60 + minutes) * 60'000 +
        static_cast<std::int64_t>(seconds) * 1000 + milliseconds;
    // The product is stored straight into the ticks member. On overflow the constructor throws, so
    // no object with the wrapped count comes into being.
    if (__builtin_mul_overflow(totalMilliseconds, TicksPerMillisecond, &ticks))
        throw ArgumentOutOfRangeException({}, overflowMessage);
}

TimeSpan TimeSpan::FromMilliseconds(double milliseconds) {
    return Interval(milliseconds, 1, "milliseconds");
}
TimeSpan TimeSpan::FromSeconds(double seconds) { return Interval(seconds, 1000, "seconds"); }
TimeSpan TimeSpan::FromMinutes(double minutes) { return Interval(minutes, 60'000, "minutes"); }
TimeSpan TimeSpan::FromHours(double hours) { return Interval(hours, 3'600'000, "hours"); }
TimeSpan TimeSpan::FromDays(double days) { return Interval(days, 86'400'000, "days"); }

TimeSpan TimeSpan::Add(TimeSpan other) const {
    std::int64_t sum = 0;
    // The builtin detects the overflow without performing undefined signed arithmetic.
    if (__builtin_add_overflow(ticks, other.ticks, &sum)) Overflow();
    return TimeSpan(sum);
}

TimeSpan TimeSpan::Subtract(TimeSpan other) const {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(ticks, other.ticks, &difference)) Overflow();
    return TimeSpan(difference);
}

TimeSpan TimeSpan::Negate() const {
    // The magnitude of the minimum is 2^63, one more than the largest signed value, so it must be
    // refused before negating.
    if (ticks == INT64_MIN)
        throw OverflowException(
            "Negating the minimum value of a twos complement number is invalid.");
    return TimeSpan(-ticks);
}

TimeSpan TimeSpan::Duration() const {
    if (ticks == INT64_MIN)
        throw OverflowException(
            "The duration cannot be returned for TimeSpan.MinValue because the absolute value of "
            "TimeSpan.MinValue exceeds the value of TimeSpan.MaxValue.");
    return TimeSpan(ticks < 0 ? -ticks : ticks);
}

std::string TimeSpan::ToString() const {
    const Parts parts = Split(ticks);
    std::string out;
    if (parts.negative) out += '-';
    if (parts.days != 0) {
        Detail::AppendPaddedDigits(out, parts.days, 1);
        out += '.';
    }
    Detail::AppendPaddedDigits(out, parts.hours, 2);
    out += ':';
    Detail::AppendPaddedDigits(out, parts.minutes, 2);
    out += ':';
    Detail::AppendPaddedDigits(out, parts.seconds, 2);
    // All seven digits are kept here, so half a second is ".5000000", while a whole second gets no
    // point at all.
    if (parts.fraction != 0) {
        out += '.';
        Detail::AppendPaddedDigits(out, parts.fraction, 7);
    }
    return out;
}

std::string TimeSpan::ToString(std::string_view format) const {
    return ToString(format, Culture::Current());
}

std::string TimeSpan::ToString(std::string_view format, const Culture& culture) const {
    // Length alone picks the custom path, which is why a lone specifier such as "d" has to be
    // written as "%d". The culture plays no part in custom formats.
    if (format.size() > 1) {
        std::string out;
        AppendCustom(out, Split(ticks), format);
        return out;
    }
    const char letter = format.empty() ? 'c' : format[0];
    if (letter == 'c' || letter == 't' || letter == 'T') return ToString();
    if (letter != 'g' && letter != 'G') BadFormat();

    const Parts parts = Split(ticks);
    std::string out;
    if (parts.negative) out += '-';
    // With a "." separator, 1 h 2 min 3.5 s is "1:02:03.5" as "g" and "0:01:02:03.5000000" as "G".
    if (letter == 'G' || parts.days != 0) {
        Detail::AppendPaddedDigits(out, parts.days, 1);
        out += ':';
    }
    Detail::AppendPaddedDigits(out, parts.hours, letter == 'G' ? 2 : 1);
    out += ':';
    Detail::AppendPaddedDigits(out, parts.minutes, 2);
    out += ':';
    Detail::AppendPaddedDigits(out, parts.seconds, 2);
    // For "g" the separator is added only with a nonzero fraction, so trimming always leaves at
    // least one digit after it.
    if (letter == 'G' || parts.fraction != 0) {
        out += culture.decimalSeparator;
        AppendFraction(out, parts.fraction, 7, letter == 'g');
    }
    return out;
}

}  // namespace Qor::Platform
