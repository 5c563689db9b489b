// Number formatting: standard formats ("F2", "N0", "P0", "E", "G", "R", "D3", "X") and custom
// patterns ("0.##", "#,##0.00", "0%", "0.0E+00", sections), written under a Culture.
//
// Every number first becomes a DecimalNumber (digits and a decimal exponent); the formats then
// only place digits. Digits of a double or float come from std::to_chars, which rounds the exact
// binary value to nearest; std::to_chars breaks exact ties to even, so a tie is recognised from
// the value's bits and rounded away from zero instead.

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

constexpr int kMaxPrecision = 999;
constexpr int kDoubleGeneralDigits = 15;  // "G": positional up to this many integer digits
constexpr int kFloatGeneralDigits = 7;
constexpr int kDoubleCustomDigits = 15;  // custom formats: the type's display precision
constexpr int kFloatCustomDigits = 7;
constexpr int kDefaultExponentialDecimals = 6;
constexpr int kDefaultDecimals = 2;  // F, N and P without precision
// Bounds the decimal exponent that "%", "‰" and scaling "," add up to, so that no pattern can
// overflow the arithmetic (a real pattern uses a handful).
constexpr int kMaxScaleAdjust = 1 << 20;

// Room for std::to_chars of any finite double: 309 integer digits, the point, up to
// kMaxPrecision + 3 decimals (P asks for two more, a tie for one more), or the same number of
// significant digits with an exponent.
constexpr int kTextCapacity = 1400;

// value = 0.d1 d2 ... dn x 10^scale, without trailing zero digits; zero has no digits.
// A double has at most 767 significant decimal digits, so every digit past the capacity is zero.
struct DecimalNumber {
    static constexpr int kCapacity = 1100;
    std::array<char, kCapacity> digits;
    int count = 0;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return count == 0; }
    // The digit at index i; "0" before the first and after the last.
    char At(int i) const { return i >= 0 && i < count ? digits[static_cast<std::size_t>(i)] : '0'; }
    void Push(char digit) {
        if (count < kCapacity) digits[static_cast<std::size_t>(count++)] = digit;
    }
    void Trim() {
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0') --count;
        if (count == 0) scale = 0;
    }
};

[[noreturn]] void Fail(std::string message) { throw FormatException(std::move(message)); }

std::string Quoted(std::string_view format) { return "'" + std::string(format) + "'"; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// ---- parsing the format ------------------------------------------------------------------

// A standard format: its letter and precision (-1 when absent). letter 0: a custom format.
struct StandardFormat {
    char letter = 0;
    int precision = -1;
};

StandardFormat ParseStandard(std::string_view format) {
    if (format.empty()) return {'G', -1};
    if (!IsAsciiLetter(format[0])) return {};
    if (format.size() == 1) return {format[0], -1};
    long precision = 0;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return {};  // a letter followed by other text: custom
        precision = std::min(precision * 10 + (format[i] - '0'), 100000L);
    }
    if (precision > kMaxPrecision)
        Fail("Number format " + Quoted(format) + " has a precision above 999.");
    return {format[0], static_cast<int>(precision)};
}

[[noreturn]] void FailUnknown(std::string_view format) {
    if (Upper(format[0]) == 'C')
        Fail("Number format " + Quoted(format) + " (currency) is not supported.");
    Fail("Unknown standard number format " + Quoted(format) + ".");
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0";  // U+2030 in UTF-8

bool IsPerMilleAt(std::string_view format, std::size_t i) {
    return format[i] == kPerMille[0] && format.compare(i, kPerMille.size(), kPerMille) == 0;
}

// The index just past the quoted text or escaped character that starts at format[i].
std::size_t SkipLiteral(std::string_view format, std::size_t i) {
    if (format[i] == '\\') return std::min(i + 2, format.size());
    const std::size_t close = format.find(format[i], i + 1);
    return close == std::string_view::npos ? format.size() : close + 1;
}

void ValidateCustom(std::string_view format) {
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '\\') {
            if (i + 1 == format.size())
                Fail("Number format " + Quoted(format) + " ends with a lone '\\'.");
            ++i;
        } else if (c == '\'' || c == '"') {
            const std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos)
                Fail("Number format " + Quoted(format) + " has an unclosed quote.");
            i = close;
        }
    }
}

// ---- digits of a number ------------------------------------------------------------------

// Reads to_chars output "d[.ddd]e[+-]xx" (scientific) of a positive value.
void ReadScientific(const char* first, const char* last, DecimalNumber& number) {
    number.count = 0;
    const char* p = first;
    bool leading = true;
    for (; p != last && *p != 'e'; ++p) {
        if (*p == '.') continue;
        if (leading && *p == '0') continue;  // only for zero itself
        leading = false;
        number.Push(*p);
    }
    int exponent = 0;
    bool negativeExponent = false;
    if (p != last) ++p;  // the 'e'
    if (p != last && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    for (; p != last; ++p) exponent = exponent * 10 + (*p - '0');
    if (negativeExponent) exponent = -exponent;
    number.scale = exponent + 1;
    number.Trim();
}

// Reads to_chars output "ddd[.ddd]" (fixed) of a non-negative value.
void ReadFixed(const char* first, const char* last, DecimalNumber& number) {
    number.count = 0;
    bool leading = true;
    bool afterPoint = false;
    int integerDigits = 0;
    int skippedDecimals = 0;
    for (const char* p = first; p != last; ++p) {
        if (*p == '.') {
            afterPoint = true;
            continue;
        }
        if (leading && *p == '0') {
            if (afterPoint) ++skippedDecimals;
            continue;
        }
        leading = false;
        number.Push(*p);
        if (!afterPoint) ++integerDigits;
    }
    number.scale = integerDigits > 0 ? integerDigits : -skippedDecimals;
    number.Trim();
}

// Keeps the first `pos` digits, rounding half away from zero on the digits themselves.
void RoundDigits(DecimalNumber& number, int pos) {
    int i = std::clamp(pos, 0, number.count);
    if (pos >= 0 && i == pos && pos < number.count &&
        number.digits[static_cast<std::size_t>(pos)] >= '5') {
        while (i > 0 && number.digits[static_cast<std::size_t>(i - 1)] == '9') --i;
        if (i > 0) {
            ++number.digits[static_cast<std::size_t>(i - 1)];
        } else {
            ++number.scale;
            number.digits[0] = '1';
            i = 1;
        }
    }
    number.count = i;
    number.Trim();
}

// Whether a (finite, > 0) is exactly halfway between two multiples of 10^q, i.e.
// a = (k + 1/2) * 10^q for an integer k. With a = m * 2^e and m odd, that holds exactly when
// e = q - 1 and, for q > 0, 5^q divides m.
bool IsExactHalf(double a, int q) {
    const auto bits = std::bit_cast<std::uint64_t>(a);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased - 1075;
    }
    if (m == 0) return false;
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;
    if (e != q - 1) return false;
    if (q <= 0) return true;
    if (q > 22) return false;  // 5^23 exceeds every 53-bit m
    std::uint64_t power = 1;
    for (int k = 0; k < q; ++k) power *= 5;
    return m % power == 0;
}

// The shortest digits that read back as `a` in its own type (float or double).
template <class Floating>
void ShortestDigits(Floating a, DecimalNumber& number) {
    number.count = 0;
    number.scale = 0;
    if (a == 0) return;
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific);
    ReadScientific(text, result.ptr, number);
}

// `digits` (>= 1) significant digits of a (>= 0).
void SignificantDigits(double a, int digits, DecimalNumber& number) {
    number.count = 0;
    number.scale = 0;
    if (a == 0) return;
    char text[kTextCapacity];
    auto result =
        std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, digits - 1);
    ReadScientific(text, result.ptr, number);
    // After a carry (9.5 -> 1e1) the scale is one more than the value's, and the value cannot
    // be a half at that position, so the check below only fires for a true tie.
    if (IsExactHalf(a, number.scale - digits)) {
        result = std::to_chars(text, text + sizeof text, a, std::chars_format::scientific, digits);
        ReadScientific(text, result.ptr, number);  // exact: a tie has digits + 1 digits
        RoundDigits(number, digits);
    }
}

// a (>= 0) rounded to `decimals` (>= 0) digits after the point.
void FractionDigits(double a, int decimals, DecimalNumber& number) {
    number.count = 0;
    number.scale = 0;
    if (a == 0) return;
    char text[kTextCapacity];
    auto result = std::to_chars(text, text + sizeof text, a, std::chars_format::fixed, decimals);
    ReadFixed(text, result.ptr, number);
    if (IsExactHalf(a, -decimals)) {
        result = std::to_chars(text, text + sizeof text, a, std::chars_format::fixed, decimals + 1);
        ReadFixed(text, result.ptr, number);
        RoundDigits(number, number.scale + decimals);
    }
}

void IntegerDigits(std::uint64_t magnitude, DecimalNumber& number) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, magnitude);
    number.count = 0;
    number.scale = 0;
    if (magnitude == 0) return;
    for (const char* p = text; p != result.ptr; ++p) number.Push(*p);
    number.scale = static_cast<int>(result.ptr - text);
    number.Trim();
}

// ---- writing digits ------------------------------------------------------------------------

void AppendExponent(std::string& out, int exponent, char letter, int minDigits, bool plusSign,
                    const Culture& culture) {
    out += letter;
    if (exponent < 0)
        out += culture.negativeSign;
    else if (plusSign)
        out += culture.positiveSign;
    Detail::AppendPaddedDigits(
        out, static_cast<std::uint64_t>(std::abs(static_cast<long long>(exponent))), minDigits);
}

// Integer digits (grouped by three when `group` is not empty), then `decimals` decimals.
void AppendFixed(std::string& out, const DecimalNumber& number, int decimals,
                 std::string_view group, const Culture& culture) {
    if (number.scale > 0) {
        for (int i = 0; i < number.scale; ++i) {
            out += number.At(i);
            const int remaining = number.scale - 1 - i;
            if (!group.empty() && remaining > 0 && remaining % 3 == 0) out += group;
        }
    } else {
        out += '0';
    }
    if (decimals > 0) {
        out += culture.decimalSeparator;
        for (int k = 0; k < decimals; ++k) out += number.At(number.scale + k);
    }
}

void AppendScientific(std::string& out, const DecimalNumber& number, int significant, char letter,
                      const Culture& culture) {
    out += number.At(0);
    if (significant > 1) {
        out += culture.decimalSeparator;
        for (int k = 1; k < significant; ++k) out += number.At(k);
    }
    AppendExponent(out, number.IsZero() ? 0 : number.scale - 1, letter, 3, true, culture);
}

// The general form: positional unless the scale is above maxDigits or below -3.
void AppendGeneral(std::string& out, const DecimalNumber& number, int maxDigits, char letter,
                   const Culture& culture) {
    int position = number.scale;
    const bool scientific = position > maxDigits || position < -3;
    if (scientific) position = 1;
    int cursor = 0;
    if (position > 0) {
        for (; position > 0; --position) out += number.At(cursor++);
    } else {
        out += '0';
    }
    if (cursor < number.count || position < 0) {
        out += culture.decimalSeparator;
        for (; position < 0; ++position) out += '0';
        for (; cursor < number.count; ++cursor) out += number.At(cursor);
    }
    if (scientific) AppendExponent(out, number.scale - 1, letter, 2, true, culture);
}

constexpr std::string_view kPercentPositive[] = {"n %", "n%", "%n", "% n"};
constexpr std::string_view kPercentNegative[] = {"-n %", "-n%",  "-%n",  "%-n",  "%n-",  "n-%",
                                                 "n%-",  "-% n", "n %-", "% n-", "% -n", "n- %"};

// number is already multiplied by 100 and rounded to `decimals` decimals.
void AppendPercent(std::string& out, const DecimalNumber& number, int decimals,
                   const Culture& culture) {
    const bool negative = number.negative && !number.IsZero();
    const int pattern = negative ? culture.percentNegativePattern : culture.percentPositivePattern;
    const int patterns = negative ? 12 : 4;
    const std::string_view shape =
        (negative ? kPercentNegative
                  : kPercentPositive)[pattern >= 0 && pattern < patterns ? pattern : 0];
    for (const char c : shape) {
        if (c == 'n')
            AppendFixed(out, number, decimals, culture.groupSeparator, culture);
        else if (c == '-')
            out += culture.negativeSign;
        else if (c == '%')
            out += culture.percentSymbol;
        else
            out += c;
    }
}

void AppendSign(std::string& out, const DecimalNumber& number, const Culture& culture) {
    if (number.negative && !number.IsZero()) out += culture.negativeSign;
}

// The precision of an "E", "F", "N" or "P" format: the one written, or the letter's default.
int StandardPrecision(char letter, int precision) {
    if (precision >= 0) return precision;
    return letter == 'E' ? kDefaultExponentialDecimals : kDefaultDecimals;
}

// An "E", "F", "N" or "P" format of `precision` (see StandardPrecision) once `number` holds the
// digits it shows: precision + 1 significant digits for "E", precision decimals for "F" and "N",
// precision + 2 decimals for "P" (the number before it is taken times 100). `written` is the
// letter as written, which sets the case of the exponent's "E".
void AppendStandardRounded(std::string& out, DecimalNumber& number, char letter, char written,
                           int precision, const Culture& culture) {
    switch (letter) {
        case 'E':
            AppendSign(out, number, culture);
            AppendScientific(out, number, precision + 1, written, culture);
            return;
        case 'F':
        case 'N':
            AppendSign(out, number, culture);
            AppendFixed(out, number, precision, letter == 'N' ? culture.groupSeparator : "",
                        culture);
            return;
        case 'P':
            if (!number.IsZero()) number.scale += 2;
            AppendPercent(out, number, precision, culture);
            return;
        default:
            return;
    }
}

// ---- custom formats ------------------------------------------------------------------------

struct Range {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Section `which` (0 positive, 1 negative, 2 zero) of a custom format; the first section when
// that one is absent or empty.
Range SectionOf(std::string_view format, int which) {
    std::size_t begin = 0;
    if (which > 0) {
        int seen = 0;
        std::size_t i = 0;
        while (i < format.size()) {
            const char c = format[i];
            if (c == '\'' || c == '"' || c == '\\') {
                i = SkipLiteral(format, i);
                continue;
            }
            ++i;
            if (c == ';' && ++seen == which) {
                if (i < format.size() && format[i] != ';') begin = i;
                break;
            }
        }
    }
    std::size_t end = begin;
    while (end < format.size() && format[end] != ';') {
        const char c = format[end];
        end = (c == '\'' || c == '"' || c == '\\') ? SkipLiteral(format, end) : end + 1;
    }
    return {begin, end};
}

// What one section asks for, counted in digit placeholders ("0" and "#").
struct SectionShape {
    int digitCount = 0;
    int decimalPos = -1;      // placeholders before the decimal point
    int firstZero = INT_MAX;  // placeholders before the first "0"
    int lastZero = 0;         // placeholders up to and including the last "0"
    bool scientific = false;
    bool groups = false;
    int scaleAdjust = 0;  // decimal exponent added by "%", "‰" and scaling ","
};

bool StartsExponent(std::string_view format, std::size_t i, std::size_t end) {
    return (i < end && format[i] == '0') ||
           (i + 1 < end && (format[i] == '+' || format[i] == '-') && format[i + 1] == '0');
}

SectionShape ShapeOf(std::string_view format, Range section) {
    SectionShape shape;
    int thousandPos = -1;
    int thousandCount = 0;
    std::size_t i = section.begin;
    while (i < section.end) {
        const char c = format[i];
        if (c == '\'' || c == '"' || c == '\\') {
            i = SkipLiteral(format, i);
            continue;
        }
        if (IsPerMilleAt(format, i)) {
            shape.scaleAdjust = std::min(shape.scaleAdjust + 3, kMaxScaleAdjust);
            i += kPerMille.size();
            continue;
        }
        ++i;
        switch (c) {
            case '#':
                ++shape.digitCount;
                break;
            case '0':
                if (shape.firstZero == INT_MAX) shape.firstZero = shape.digitCount;
                ++shape.digitCount;
                shape.lastZero = shape.digitCount;
                break;
            case '.':
                if (shape.decimalPos < 0) shape.decimalPos = shape.digitCount;
                break;
            case ',':
                if (shape.digitCount > 0 && shape.decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == shape.digitCount) {
                            ++thousandCount;
                            break;
                        }
                        shape.groups = true;
                    }
                    thousandPos = shape.digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                shape.scaleAdjust = std::min(shape.scaleAdjust + 2, kMaxScaleAdjust);
                break;
            case 'E':
            case 'e':
                if (StartsExponent(format, i, section.end)) {
                    ++i;
                    while (i < section.end && format[i] == '0') ++i;
                    shape.scientific = true;
                }
                break;
            default:
                break;
        }
    }
    if (shape.decimalPos < 0) shape.decimalPos = shape.digitCount;
    if (thousandPos >= 0) {
        if (thousandPos == shape.decimalPos)
            shape.scaleAdjust -=
                std::min(thousandCount, kMaxScaleAdjust) * 3;  // "0," divides by 1000
        else
            shape.groups = true;
    }
    return shape;
}

void AppendCustom(std::string& out, DecimalNumber& number, std::string_view format,
                  const Culture& culture) {
    Range section = SectionOf(format, number.IsZero() ? 2 : number.negative ? 1 : 0);
    SectionShape shape;
    while (true) {
        shape = ShapeOf(format, section);
        if (!number.IsZero()) {
            number.scale += shape.scaleAdjust;
            RoundDigits(number, shape.scientific
                                    ? shape.digitCount
                                    : number.scale + shape.digitCount - shape.decimalPos);
            if (number.IsZero()) {  // rounded to zero: the zero section, if there is one
                const Range zero = SectionOf(format, 2);
                if (zero.begin != section.begin) {
                    section = zero;
                    continue;
                }
            }
        } else {
            number.scale = 0;
        }
        break;
    }

    // Positions count placeholders from the decimal point: 1 is the units digit, 0 the first
    // decimal, -1 the second. Digits left of the first "0" and right of the last "0" show only
    // when the number has them.
    const int firstForced =
        shape.firstZero < shape.decimalPos ? shape.decimalPos - shape.firstZero : 0;
    const int lastForced =
        shape.lastZero > shape.decimalPos ? shape.decimalPos - shape.lastZero : 0;
    int position = shape.scientific ? shape.decimalPos : std::max(number.scale, shape.decimalPos);
    // Integer digits beyond the placeholders (> 0, written at the first placeholder) or
    // placeholders beyond the integer digits (< 0).
    int surplus = shape.scientific ? 0 : number.scale - shape.decimalPos;
    const bool groups = shape.groups && !culture.groupSeparator.empty();
    bool scientific = shape.scientific;
    bool decimalWritten = false;
    int cursor = 0;

    if (number.negative && section.begin == 0 && !number.IsZero()) out += culture.negativeSign;

    const auto writeDigit = [&](char digit) {
        out += digit;
        if (groups && position > 1 && (position - 1) % 3 == 0) out += culture.groupSeparator;
    };
    const auto nextDigit = [&]() -> char {
        return cursor < number.count ? number.digits[static_cast<std::size_t>(cursor++)] : '\0';
    };

    std::size_t i = section.begin;
    while (i < section.end) {
        if (IsPerMilleAt(format, i)) {
            out += kPerMille;
            i += kPerMille.size();
            continue;
        }
        const char c = format[i++];
        if (surplus > 0 && (c == '#' || c == '0' || c == '.')) {
            for (; surplus > 0; --surplus, --position) {
                const char digit = nextDigit();
                writeDigit(digit != '\0' ? digit : '0');
            }
        }
        switch (c) {
            case '#':
            case '0': {
                char digit = '\0';
                if (surplus < 0) {
                    ++surplus;
                    if (position <= firstForced) digit = '0';
                } else {
                    digit = nextDigit();
                    if (digit == '\0' && position > lastForced) digit = '0';
                }
                if (digit != '\0') writeDigit(digit);
                --position;
                break;
            }
            case '.':
                if (position != 0 || decimalWritten) break;  // only the first point counts
                if (lastForced < 0 ||
                    (shape.decimalPos < shape.digitCount && cursor < number.count)) {
                    out += culture.decimalSeparator;
                    decimalWritten = true;
                }
                break;
            case '%':
                out += culture.percentSymbol;
                break;
            case ',':
                break;
            case '\'':
            case '"':
                while (i < section.end && format[i] != c) out += format[i++];
                if (i < section.end) ++i;
                break;
            case '\\':
                if (i < section.end) out += format[i++];
                break;
            case 'E':
            case 'e':
                if (scientific && StartsExponent(format, i, section.end)) {
                    bool plusSign = false;
                    int minDigits = 0;
                    if (format[i] == '0')
                        minDigits = 1;
                    else if (format[i] == '+')
                        plusSign = true;
                    ++i;
                    while (i < section.end && format[i] == '0') {
                        ++minDigits;
                        ++i;
                    }
                    const int exponent = number.IsZero() ? 0 : number.scale - shape.decimalPos;
                    AppendExponent(out, exponent, c, std::min(minDigits, 10), plusSign, culture);
                    scientific = false;
                } else {
                    out += c;
                    if (i < section.end && (format[i] == '+' || format[i] == '-'))
                        out += format[i++];
                    while (i < section.end && format[i] == '0') out += format[i++];
                }
                break;
            default:
                out += c;
                break;
        }
    }
}

// ---- entry points ------------------------------------------------------------------------

void AppendFloating(std::string& out, double value, const float* single, std::string_view format,
                    const Culture& culture) {
    const StandardFormat standard = ParseStandard(format);
    const char letter = Upper(standard.letter);
    if (standard.letter == 0) {
        ValidateCustom(format);
    } else if (letter == 'D' || letter == 'X') {
        Fail("Number format " + Quoted(format) + " is for integers only.");
    } else if (letter != 'E' && letter != 'F' && letter != 'G' && letter != 'N' && letter != 'P' &&
               letter != 'R') {
        FailUnknown(format);
    }

    if (std::isnan(value)) {
        out += culture.nanSymbol;
        return;
    }
    if (std::isinf(value)) {
        out += value > 0 ? culture.positiveInfinitySymbol : culture.negativeInfinitySymbol;
        return;
    }

    DecimalNumber number;
    number.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    int precision = standard.precision;
    const bool upper = standard.letter == letter;
    switch (letter) {
        case 0:
            SignificantDigits(magnitude, single ? kFloatCustomDigits : kDoubleCustomDigits, number);
            AppendCustom(out, number, format, culture);
            return;
        case 'R':
        case 'G': {
            int maxDigits = precision;
            if (letter == 'R' || precision <= 0) {
                if (single)
                    ShortestDigits(std::fabs(*single), number);
                else
                    ShortestDigits(magnitude, number);
                maxDigits =
                    std::max(number.count, single ? kFloatGeneralDigits : kDoubleGeneralDigits);
            } else {
                SignificantDigits(magnitude, precision, number);
            }
            if (number.negative) out += culture.negativeSign;  // "-0" for negative zero
            AppendGeneral(out, number, maxDigits, upper ? 'E' : 'e', culture);
            return;
        }
        case 'E':
        case 'F':
        case 'N':
        case 'P':
            precision = StandardPrecision(letter, precision);
            if (letter == 'E')
                SignificantDigits(magnitude, precision + 1, number);
            else
                FractionDigits(magnitude, letter == 'P' ? precision + 2 : precision, number);
            AppendStandardRounded(out, number, letter, standard.letter, precision, culture);
            return;
        default:
            return;
    }
}

// magnitude is |value|; raw is the value's bits in its own width, for "X".
void AppendInteger(std::string& out, bool negative, std::uint64_t magnitude, std::uint64_t raw,
                   std::string_view format, const Culture& culture) {
    const StandardFormat standard = ParseStandard(format);
    const char letter = Upper(standard.letter);
    int precision = standard.precision;
    if (standard.letter == 0) {
        ValidateCustom(format);
        DecimalNumber number;
        number.negative = negative;
        IntegerDigits(magnitude, number);
        AppendCustom(out, number, format, culture);
        return;
    }
    switch (letter) {
        case 'D':
        case 'G':
            if (letter == 'D' || precision <= 0) {
                if (negative) out += culture.negativeSign;
                Detail::AppendPaddedDigits(out, magnitude, letter == 'D' ? precision : 0);
                return;
            }
            break;
        case 'X': {
            const char* hex = standard.letter == 'X' ? "0123456789ABCDEF" : "0123456789abcdef";
            char text[16];
            int length = 0;
            do {
                text[15 - length++] = hex[raw & 0xF];
                raw >>= 4;
            } while (raw != 0);
            if (precision > length) out.append(static_cast<std::size_t>(precision - length), '0');
            out.append(text + 16 - length, text + 16);
            return;
        }
        case 'E':
        case 'F':
        case 'N':
        case 'P':
            break;
        case 'R':
            Fail("Number format " + Quoted(format) + " is for floating-point numbers only.");
        default:
            FailUnknown(format);
    }

    DecimalNumber number;
    number.negative = negative;
    IntegerDigits(magnitude, number);
    switch (letter) {
        case 'G':
            RoundDigits(number, precision);
            AppendSign(out, number, culture);
            AppendGeneral(out, number, precision, standard.letter == 'G' ? 'E' : 'e', culture);
            return;
        case 'E':
        case 'F':
        case 'N':
        case 'P':
            precision = StandardPrecision(letter, precision);
            if (letter == 'E') RoundDigits(number, precision + 1);  // integers have no decimals
            AppendStandardRounded(out, number, letter, standard.letter, precision, culture);
            return;
        default:
            return;
    }
}

}  // namespace

namespace Detail {

void AppendPaddedDigits(std::string& out, std::uint64_t value, int minDigits) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    const auto length = static_cast<int>(result.ptr - text);
    if (minDigits > length) out.append(static_cast<std::size_t>(minDigits - length), '0');
    out.append(text, result.ptr);
}

void AppendDouble(std::string& out, double value, std::string_view format, const Culture& culture) {
    AppendFloating(out, value, nullptr, format, culture);
}

void AppendFloat(std::string& out, float value, std::string_view format, const Culture& culture) {
    AppendFloating(out, static_cast<double>(value), &value, format, culture);
}

void AppendSigned(std::string& out, std::int64_t value, int bits, std::string_view format,
                  const Culture& culture) {
    const auto raw = static_cast<std::uint64_t>(value);
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - raw : raw;
    const std::uint64_t mask =
        bits >= 64 || bits <= 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
    AppendInteger(out, value < 0, magnitude, raw & mask, format, culture);
}

void AppendUnsigned(std::string& out, std::uint64_t value, std::string_view format,
                    const Culture& culture) {
    AppendInteger(out, false, value, value, format, culture);
}

}  // namespace Detail

std::string ToString(double value, std::string_view format, const Culture& culture) {
    std::string out;
    Detail::AppendDouble(out, value, format, culture);
    return out;
}

std::string ToString(float value, std::string_view format, const Culture& culture) {
    std::string out;
    Detail::AppendFloat(out, value, format, culture);
    return out;
}

std::string ToString(std::int64_t value, std::string_view format, const Culture& culture) {
    std::string out;
    Detail::AppendSigned(out, value, 64, format, culture);
    return out;
}

std::string ToString(std::uint64_t value, std::string_view format, const Culture& culture) {
    std::string out;
    Detail::AppendUnsigned(out, value, format, culture);
    return out;
}

}  // namespace Qor::Platform
