// The text forms of BigDouble: the display text, the general format strings and parsing.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor {

namespace {

using Platform::Culture;

// The suffix of the power of a thousand of `exponent` (>= 1), written into the end of `buffer`;
// returns its first character.
char* WriteSuffix(std::int64_t exponent, char* end) {
    const std::int64_t group = exponent / 3;
    char* begin = end;
    if (group < static_cast<std::int64_t>(BigDouble::NaturalExponentStrings.size())) {
        const std::string_view suffix =
            BigDouble::NaturalExponentStrings[static_cast<std::size_t>(group)];
        begin -= suffix.size();
        std::copy(suffix.begin(), suffix.end(), begin);
        return begin;
    }
    std::int64_t n = group - 12;
    do {
        *--begin = BigDouble::BaseChars[static_cast<std::size_t>(n % 26)];
        n /= 26;
    } while (n != 0);
    return begin;
}

// Exponent at most -ExpLimit, or a zero mantissa.
bool IsVanishing(const BigDouble& value) {
    return value.Exponent() <= -BigDouble::ExpLimit || value.Mantissa() == 0.0;
}

std::string Zeros(int count) { return std::string(static_cast<std::size_t>(count), '0'); }

std::string InvalidFormatMessage(std::string_view text) {
    return "The input string '" + std::string(text) + "' was not in a correct format.";
}

// Appends `value` rounded to `decimals` (0 to 2) places without trailing zeros, as the patterns
// "0", "0.#" and "0.##" write it, with the culture's decimal separator and negative sign; a value
// that rounds to zero shows "0" without a sign. Returns false, appending nothing, when |value| is
// not below `limit` (at most 1e6) or lies within rounding noise of a half: there the number
// formatter's exact digits decide. Away from halves the double product value x 10^decimals is
// within 1e-8 of the exact one, so its rounding is the exact decimal rounding.
bool TryAppendRounded(std::string& out, double value, int decimals, double limit,
                      const Culture& culture) {
    const double magnitude = std::fabs(value);
    if (!(magnitude < limit)) return false;
    constexpr double scales[3] = {1.0, 10.0, 100.0};
    const double scaled = magnitude * scales[decimals];
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    const auto rounded = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1u : 0u);
    if (rounded == 0) {
        out += '0';
        return true;
    }
    if (value < 0.0) out += culture.negativeSign;
    constexpr std::uint64_t divisors[3] = {1, 10, 100};
    const std::uint64_t integer = rounded / divisors[decimals];
    std::uint64_t fractional = rounded % divisors[decimals];
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, integer).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
    if (fractional != 0) {
        out += culture.decimalSeparator;
        int places = decimals;
        while (fractional % 10 == 0) {
            fractional /= 10;
            --places;
        }
        if (places == 2 && fractional < 10) out += '0';
        const auto fractionEnd = std::to_chars(digits, digits + sizeof digits, fractional).ptr;
        out.append(digits, static_cast<std::size_t>(fractionEnd - digits));
    }
    return true;
}

// `value` in the custom pattern ("0.##", "0.#") or in "N0" (decimals 0), quickly where it can.
void AppendDisplayNumber(std::string& out, double value, std::string_view pattern, int decimals,
                         const Culture& culture) {
    // "N0" writes group separators from 1000 on (999.5 rounds to 1,000): those go the long way.
    const double limit = pattern == "N0" ? 999.0 : 1e6;
    if (!TryAppendRounded(out, value, decimals, limit, culture))
        out += Platform::ToString(value, pattern, culture);
}

bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Surrounding white space, an optional sign and at least one digit: an integer text, whether or
// not its value fits.
bool IsIntegerText(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// ---- display text -----------------------------------------------------------------------------

std::string BigDouble::ToString() const {
    const Culture& culture = Culture::Current();
    if (IsNaN(*this)) return culture.nanSymbol;
    if (IsPositiveInfinity(*this)) return culture.positiveInfinitySymbol;
    if (IsNegativeInfinity(*this)) return culture.negativeInfinitySymbol;
    if (mantissa == 0.0) return "0";
    std::string text;
    if (exponent < 0) {
        AppendDisplayNumber(text, ToDouble(), "0.##", 2, culture);
        // A small negative value that rounds to zero shows as zero, without a sign.
        if (text.size() == culture.negativeSign.size() + 1 && text.back() == '0' &&
            text.compare(0, culture.negativeSign.size(), culture.negativeSign) == 0)
            return "0";
        return text;
    }

    switch (exponent % 3) {
        case 0:
            if (exponent > 0) {
                AppendDisplayNumber(text, mantissa, "0.##", 2, culture);
            } else {
                AppendDisplayNumber(text, mantissa, "N0", 0, culture);
            }
            break;
        case 1:
            AppendDisplayNumber(text, mantissa * 10.0, "0.#", 1, culture);
            break;
        default: {
            // The whole number at or below the value, from its 32-bit float: the floor, so a
            // negative value moves away from zero (-123.4 shows -124).
            const double hundreds = Detail::NearestFloat(mantissa * 100.0);
            const double whole = std::floor(hundreds);
            const std::int64_t number = Detail::SaturatingToInt64(whole);
            if (number < 0) text += culture.negativeSign;
            char digits[24];
            const auto end = std::to_chars(digits, digits + sizeof digits,
                                           number < 0 ? 0u - static_cast<std::uint64_t>(number)
                                                      : static_cast<std::uint64_t>(number))
                                 .ptr;
            text.append(digits, static_cast<std::size_t>(end - digits));
            break;
        }
    }
    if (exponent >= 1) {
        char buffer[16];
        char* const end = buffer + sizeof buffer;
        const char* begin = WriteSuffix(exponent, end);
        text.append(begin, static_cast<std::size_t>(end - begin));
    }
    return text;
}

std::string BigDouble::ToString(std::string_view format) const {
    return BigNumber::FormatBigDouble(*this, format);
}

std::string BigDouble::ToString(std::string_view format, const Platform::Culture&) const {
    return BigNumber::FormatBigDouble(*this, format);
}

// ---- general text forms -----------------------------------------------------------------------

std::string BigDouble::BigNumber::FormatBigDouble(const BigDouble& value, std::string_view format) {
    if (IsNaN(value)) return "NaN";
    if (value.exponent == ExpLimit || IsInfinity(value))
        return value.mantissa > 0.0 ? "Infinity" : "-Infinity";
    int digits = -1;
    const char specifier = ParseFormatSpecifier(format, digits);
    switch (specifier) {
        case 'R':
        case 'G':
            return FormatGeneral(value, digits);
        case 'E':
            return FormatExponential(value, digits);
        case 'F':
            return FormatFixed(value, digits);
        default:
            throw Platform::FormatException(std::string("Unknown string format '") + specifier +
                                            "'");
    }
}

char BigDouble::BigNumber::ParseFormatSpecifier(std::string_view format, int& digits) {
    digits = -1;
    if (format.empty()) return 'R';
    const char letter = format[0];
    if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return '\0';
    std::size_t i = 1;
    const auto isDigit = [&](std::size_t at) {
        return at < format.size() && format[at] >= '0' && format[at] <= '9';
    };
    if (isDigit(i)) {
        digits = format[i++] - '0';
        while (isDigit(i) && digits <= 9) digits = digits * 10 + (format[i++] - '0');
    }
    return i < format.size() ? '\0' : letter;
}

std::string BigDouble::BigNumber::FormatGeneral(const BigDouble& value, int places) {
    if (IsVanishing(value)) return "0";
    // Without a precision, the shortest digits that read back as the same double.
    const std::string format = places > 0 ? "G" + std::to_string(places) : "R";
    const Culture& invariant = Culture::Invariant();
    if (value.exponent > -7 && value.exponent < 21)
        return Platform::ToString(value.ToDouble(), format, invariant);
    return Platform::ToString(value.mantissa, format, invariant) + "E" +
           (value.exponent >= 0 ? "+" : "") + std::to_string(value.exponent);
}

std::string BigDouble::BigNumber::FormatExponential(const BigDouble& value, int places) {
    if (IsVanishing(value)) return "0" + (places > 0 ? "." + Zeros(places) : "") + "E+0";
    const int length = places >= 0 ? places + 1 : MaxSignificantDigits + 1;
    // The number of integer digits of the mantissa: 1 for every normalised mantissa.
    const double magnitude = std::fabs(value.mantissa);
    const int integerDigits =
        magnitude >= 1.0 && magnitude < 10.0
            ? 1
            : static_cast<int>(std::clamp(std::floor(std::log10(magnitude)) + 1.0, -400.0, 400.0));
    double rounded = RoundHalfEven(value.mantissa * std::pow(10.0, length - integerDigits)) *
                     std::pow(10.0, integerDigits - length);
    std::int64_t exponent = value.exponent;
    if (integerDigits == 1 && std::fabs(rounded) >= 10.0) {
        // Rounding carried into a new digit (9.999 to two places): 1.00 times the next power.
        rounded /= 10.0;
        exponent = Detail::WrapAdd(exponent, 1);
    }
    std::string text = ToFixed(rounded, std::max(length - integerDigits, 0));
    if (places < 0 && text != "0" && text.find('.') != std::string::npos) {
        const std::size_t last = text.find_last_not_of('0');
        text.erase(text[last] == '.' ? last : last + 1);
    }
    return text + "E" + (exponent >= 0 ? "+" : "") +
           Platform::ToString(exponent, {}, Culture::Current());
}

std::string BigDouble::BigNumber::FormatFixed(const BigDouble& value, int places) {
    const int decimals = places < 0 ? MaxSignificantDigits : places;
    if (IsVanishing(value)) return "0" + (decimals > 0 ? "." + Zeros(decimals) : "");
    if (value.exponent >= MaxSignificantDigits) {
        if (value.exponent > MaxFixedExponent) return FormatExponential(value, places);
        std::string text = Platform::ToString(value.mantissa, "R", Culture::Invariant());
        text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
        // exponent + 1 digits; a minus sign is not one of them.
        const std::size_t width =
            static_cast<std::size_t>(value.exponent) + 1 + (text.empty() || text[0] != '-' ? 0 : 1);
        if (text.size() < width) text.append(width - text.size(), '0');
        if (decimals > 0) text += "." + Zeros(decimals);
        return text;
    }
    return ToFixed(value.ToDouble(), decimals);
}

std::string BigDouble::BigNumber::ToFixed(double value, int places) {
    return Platform::ToString(value, "F" + std::to_string(places), Culture::Invariant());
}

// ---- parsing ----------------------------------------------------------------------------------

BigDouble BigDouble::Parse(std::string_view value) {
    const std::size_t firstE = value.find('e');
    if (firstE != std::string_view::npos) {
        const std::string_view mantissaText = value.substr(0, firstE);
        const std::size_t secondE = value.find('e', firstE + 1);
        const std::string_view exponentText =
            value.substr(firstE + 1, secondE == std::string_view::npos ? std::string_view::npos
                                                                       : secondE - firstE - 1);
        double mantissa = 0.0;
        if (!Platform::TryParseDouble(mantissaText, mantissa))
            throw Platform::FormatException(InvalidFormatMessage(mantissaText));
        std::int64_t exponent = 0;
        if (!Platform::TryParseInt64(exponentText, exponent)) {
            if (IsIntegerText(exponentText))
                throw Platform::OverflowException(
                    "Value was either too large or too small for an Int64.");
            throw Platform::FormatException(InvalidFormatMessage(exponentText));
        }
        return Normalize(mantissa, exponent);
    }
    if (value == "NaN") return NaN;
    double number = 0.0;
    if (!Platform::TryParseDouble(value, number))
        throw Platform::FormatException(InvalidFormatMessage(value));
    const BigDouble result(number);
    if (IsNaN(result)) throw Platform::Exception("Invalid argument: " + std::string(value));
    return result;
}

}  // namespace Qor
