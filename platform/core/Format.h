#pragma once
#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Culture.h"

namespace Qor::Platform {

// Customisation point: a type T becomes a format argument by specialising Formatter<T> with
//   static void Append(std::string& out, const T& value, std::string_view format, const Culture&);
// where `format` is the text after ":" in "{0:format}" ("" when absent). Alternatively T may
// have a member `std::string ToString(std::string_view format, const Culture&) const`.
template <class T, class = void>
struct Formatter;

// A borrowed, type-erased reference to one format argument. Valid only during the call it is
// passed to.
class FormatArg {
public:
    using AppendFn = void (*)(std::string& out, const void* value, std::string_view format,
                              const Culture& culture);
    FormatArg(const void* value, AppendFn append) : value(value), append(append) {}
    void AppendTo(std::string& out, std::string_view format, const Culture& culture) const {
        append(out, value, format, culture);
    }

private:
    const void* value;
    AppendFn append;
};

template <class T>
FormatArg MakeFormatArg(const T& value);

// Composite formatting: "{index[,alignment][:format]}" with "{{" and "}}" for braces, as in
// "Key {0} already bound to type {1}", "{0:N0}", "{0,5}", "{0,-5:F2}".
//   - index: digits right after "{" (at most 999999); spaces may follow it.
//   - alignment: "," then optional spaces, an optional "-" and digits (at most 999999), then
//     optional spaces. The argument's text is padded with spaces to that many UTF-16 code units
//     (the length the system's texts are measured in): on the left for a positive alignment
//     (right-aligned), on the right for a negative one. Longer texts are not cut.
//   - format: everything after ":" up to the first "}" ("{" is not allowed in it), passed to the
//     argument's formatter as it is.
// Numbers follow the culture; texts (std::string, std::string_view, C strings, literals) are
// copied as they are and ignore the format; a null C string is an empty text; bool is "True" or
// "False". An index with no argument, a malformed item, a lone "}" or an invalid number format
// is a FormatException whose message names the offset of the item and the pattern, e.g.
//   Format item at offset 4 is not closed in "Key {0 bound".
//   Format item at offset 4 refers to argument 1 of "Key {1}", but only 1 argument was given.
// Never a crash and never a partial text: on error nothing is returned.
std::string FormatWith(const Culture& culture, std::string_view pattern,
                       std::span<const FormatArg> args);

template <class... Args>
std::string Format(const Culture& culture, std::string_view pattern, const Args&... args) {
    const FormatArg list[] = {MakeFormatArg(args)..., FormatArg(nullptr, nullptr)};
    return FormatWith(culture, pattern, std::span<const FormatArg>(list, sizeof...(Args)));
}

// Under Culture::Current().
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return Format(Culture::Current(), pattern, args...);
}

namespace Detail {
// The number formatters behind ToString and Formatter<number>. Each validates the format before
// it appends anything, so on a FormatException `out` is unchanged. `bits` is the width of the
// value's own type (8, 16, 32 or 64): "X" writes a negative value as that many bits of two's
// complement ((int)-1 -> "FFFFFFFF").
void AppendDouble(std::string& out, double value, std::string_view format, const Culture& culture);
void AppendFloat(std::string& out, float value, std::string_view format, const Culture& culture);
void AppendSigned(std::string& out, std::int64_t value, int bits, std::string_view format,
                  const Culture& culture);
void AppendUnsigned(std::string& out, std::uint64_t value, std::string_view format,
                    const Culture& culture);
// The decimal digits of `value`, zero-padded on the left to at least `minDigits` digits (the
// fields of dates, times and time spans, exponents, "D" formats).
void AppendPaddedDigits(std::string& out, std::uint64_t value, int minDigits);
}  // namespace Detail

// Number patterns. An empty format is "G".
//
// Standard formats: a letter and an optional precision of up to 999 ("F2", "E10"). Letters:
//   D  integers only: the digits, zero-padded to the precision ("D3": 7 -> "007").
//   E  one digit, the decimal separator, precision digits (default 6), then "E"/"e", the sign
//      and at least three exponent digits (1234.5 "E2" -> "1.23E+003").
//   F  fixed point with precision decimals (default 2).
//   G  general: without precision (or "G0") the shortest digits that read back as the same
//      value (a float's own shortest digits: 0.1f -> "0.1"); with a precision, that many
//      significant digits. Positional unless the decimal exponent is at least the precision
//      (15 for a double, 7 for a float, or more when the shortest digits are more) or below -4:
//      then "1E+15", "1.5E-05" ("e" for "g"). Trailing zeros are not written. Integers without
//      precision are plain digits.
//   N  as F with the culture's group separator every three integer digits.
//   P  the value times 100 as N, placed by the culture's percent pattern (0.5 "P0" -> "50 %").
//   R  floating-point only: as "G" without precision.
//   X  integers only: hexadecimal ("x" lower case), zero-padded to the precision.
// "C" (currency) is not supported; any other letter is unknown. Both are FormatExceptions
// ("Unknown standard number format 'Q2'."), as are "D"/"X" for floating-point values, "R"
// for integers and a precision above 999.
//
// Custom formats, any other text: "0" a digit or zero, "#" a digit if there is one, "." the
// decimal separator (the first one), "," group separators when between digit placeholders and
// a division by 1000 for each right before the point or the end ("0,," shows millions), "%"
// times 100 and the culture's percent symbol, "‰" times 1000, "E+0"/"E-0"/"E0" (also "e") an
// exponent with at least as many digits as zeros, '...' and "..." literal text, "\" the next
// character literally, ";" sections (positive;negative;zero, where a negative section writes
// its own sign and a value that rounds to zero takes the zero section), any other character as
// it is. An unclosed quote or a "\" at the end is a FormatException. "0.##" writes at most two
// decimals and no trailing zeros; "#,##0.00" groups and keeps two decimals.
//
// Digits and rounding: F, N, P, E and G with precision round the exact binary value of the
// number to the digits asked for; a value exactly halfway between (0.125 to two decimals, 2.5 to
// none) rounds away from zero ("0.13", "3"). Custom formats first take the value to 15
// significant digits (a double) or 7 (a float), as the type's display precision, and then
// round those decimal digits half away from zero (so 1.005 "0.##" -> "1.01" and the float
// 99.94999694824219f "0.#" -> "100"). Integers are exact.
//
// Signs: the culture's negative sign. A number that rounds to zero is written without it
// (-0.001 "F2" -> "0.00"); only "G" and "R" write negative zero itself as "-0". NaN and the
// infinities are the culture's symbols, whatever the (valid) format.
std::string ToString(double value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(float value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(std::int64_t value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
std::string ToString(std::uint64_t value, std::string_view format = {},
                     const Culture& culture = Culture::Current());
inline std::string ToString(int value, std::string_view format = {},
                            const Culture& culture = Culture::Current()) {
    std::string out;
    Detail::AppendSigned(out, value, 32, format, culture);
    return out;
}

// Invariant parsing (culture-independent): surrounding white space (space, tab, line breaks), a
// leading sign, digits with "," groups (any "," after the first digit and before the point is
// skipped), "." decimal point, "E"/"e" exponent, and "Infinity", "-Infinity", "NaN" (any case,
// "+" allowed) for doubles; white space, sign and digits for integers. Doubles are read
// exactly (the nearest double); a value beyond the double range reads as an infinity, one too
// small as zero. False (value untouched) when the whole text is not one number or an integer
// does not fit.
bool TryParseDouble(std::string_view text, double& value);
bool TryParseInt64(std::string_view text, std::int64_t& value);
bool TryParseInt32(std::string_view text, std::int32_t& value);

// ---- implementation details -------------------------------------------------------------

namespace Detail {
void AppendText(std::string& out, std::string_view text, std::string_view format);
template <class T>
concept HasToString = requires(const T& t, std::string_view f, const Culture& c) {
    { t.ToString(f, c) } -> std::convertible_to<std::string>;
};
}  // namespace Detail

template <class T>
struct Formatter<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool> &&
                                     !std::is_same_v<T, char>>> {
    static void Append(std::string& out, const T& value, std::string_view format,
                       const Culture& culture) {
        if constexpr (std::is_same_v<T, float>)
            Detail::AppendFloat(out, value, format, culture);
        else if constexpr (std::is_floating_point_v<T>)
            Detail::AppendDouble(out, static_cast<double>(value), format, culture);
        else if constexpr (std::is_signed_v<T>)
            Detail::AppendSigned(out, static_cast<std::int64_t>(value),
                                 static_cast<int>(sizeof(T) * 8), format, culture);
        else
            Detail::AppendUnsigned(out, static_cast<std::uint64_t>(value), format, culture);
    }
};

template <>
struct Formatter<bool> {
    static void Append(std::string& out, const bool& value, std::string_view, const Culture&) {
        out += value ? "True" : "False";
    }
};

template <>
struct Formatter<char> {
    static void Append(std::string& out, const char& value, std::string_view, const Culture&) {
        out += value;
    }
};

template <class T>
struct Formatter<T, std::enable_if_t<std::is_convertible_v<const T&, std::string_view>>> {
    static void Append(std::string& out, const T& value, std::string_view format, const Culture&) {
        if constexpr (std::is_null_pointer_v<T>) {
            return;  // a null C string is an empty text
        } else {
            if constexpr (std::is_pointer_v<T>) {
                if (value == nullptr) return;
            }
            Detail::AppendText(out, std::string_view(value), format);
        }
    }
};

template <class T>
struct Formatter<T, std::enable_if_t<Detail::HasToString<T>>> {
    static void Append(std::string& out, const T& value, std::string_view format,
                       const Culture& culture) {
        out += value.ToString(format, culture);
    }
};

template <class T>
FormatArg MakeFormatArg(const T& value) {
    if constexpr (std::is_array_v<T>) {  // a string literal: the array is its first character
        return FormatArg(&value[0], [](std::string& out, const void* v, std::string_view format,
                                       const Culture&) {
            Detail::AppendText(out, std::string_view(static_cast<const char*>(v)), format);
        });
    } else {
        using F = Formatter<T>;
        return FormatArg(&value, [](std::string& out, const void* v, std::string_view format,
                                    const Culture& culture) {
            F::Append(out, *static_cast<const T*>(v), format, culture);
        });
    }
}

}  // namespace Qor::Platform
