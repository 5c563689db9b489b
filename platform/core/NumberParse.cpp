// Invariant number parsing: the grammar is checked here, the conversion is std::from_chars (exact,
// locale-independent).

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/core/Format.h"

namespace Qor::Platform {
namespace {

// Turns text into double, 64-bit and 32-bit integer values, reporting failure by returning false
// and leaving the caller's output untouched. Each public parser trims white space first and must
// then consume the whole remaining text. The double path tries the named symbols, then rebuilds
// the number without sign or commas for std::from_chars and applies the sign last. The 32-bit
// parser narrows the result of the 64-bit one, which range-checks an unsigned magnitude.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

// Folds only ASCII A-Z in `text`, so `lower` must already be lower case.
bool EqualsIgnoreCase(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

// Writes `value` only on a match. The signed spellings are listed here because this runs before
// the caller strips a sign; a sign on "nan" is dropped.
bool ParseSymbol(std::string_view text, double& value) {
    if (EqualsIgnoreCase(text, "infinity") || EqualsIgnoreCase(text, "+infinity")) {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "-infinity")) {
        value = -std::numeric_limits<double>::infinity();
        return true;
    }
    if (EqualsIgnoreCase(text, "nan") || EqualsIgnoreCase(text, "+nan") ||
        EqualsIgnoreCase(text, "-nan")) {
        value = std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    return false;
}

// Digits only (at least one), as an unsigned magnitude; false when it does not fit.
bool ParseMagnitude(std::string_view digits, std::uint64_t& magnitude) {
    if (digits.empty()) return false;
    for (const char c : digits) {
        // Checked up front because from_chars would stop quietly at the first other character;
        // this also rejects a second sign, as in "+-5".
        if (!IsDigit(c)) return false;
    }
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    return result.ec == std::errc{} && result.ptr == digits.data() + digits.size();
}

}  // namespace

bool TryParseDouble(std::string_view text, double& value) {
    const std::string_view t = Trim(text);
    if (t.empty()) return false;
    if (ParseSymbol(t, value)) return true;

    // sign, digits with "," groups, ".", digits, then "e"/"E", sign and digits
    std::size_t i = 0;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') {
        negative = t[i] == '-';
        ++i;
    }
    std::string number;  // the digits and point, without groups, for from_chars
    // The 12 extra characters cover the longest exponent suffix: 'e', a minus sign and ten digits.
    number.reserve(t.size() + 12);
    bool anyDigit = false;
    bool point = false;
    int integerDigits = 0;  // digits before the point
    // Counts digits on both sides of the point: for "0.001" it ends as 3, with integerDigits 1. It
    // stays -1 when every digit is zero.
    int firstNonZero = -1;  // index among all digits of the first non-zero one
    int digitIndex = 0;
    for (; i < t.size(); ++i) {
        const char c = t[i];
        if (IsDigit(c)) {
            number += c;
            anyDigit = true;
            if (!point) ++integerDigits;
            if (c != '0' && firstNonZero < 0) firstNonZero = digitIndex;
            ++digitIndex;
        } else if (c == ',' && anyDigit && !point) {
            // Group sizes are not checked, so "1,23" reads as 123; a comma before the first digit
            // or after the point ends the scan.
            continue;  // a group separator
        } else if (c == '.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (!anyDigit) return false;

    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        bool exponentNegative = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            exponentNegative = t[j] == '-';
            ++j;
        }
        if (j < t.size() && IsDigit(t[j])) {
            for (; j < t.size() && IsDigit(t[j]); ++j) {
                // Stops growing once it reaches 1000000000, so it never exceeds 9999999999 and
                // cannot overflow, while the remaining digits are still consumed.
                if (exponent < 1000000000) exponent = exponent * 10 + (t[j] - '0');
            }
            if (exponentNegative) exponent = -exponent;
            // Moves on only when exponent digits were found; for "1e" or "1e+" `i` stays at the
            // 'e' and the end check below rejects the text.
            i = j;
        }
    }
    if (i != t.size()) return false;
    if (exponent != 0) number += 'e' + std::to_string(exponent);

    double parsed = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), parsed,
                                        std::chars_format::general);
    if (result.ptr != number.data() + number.size()) return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Beyond the double range: an infinity when the magnitude is large, else zero.
        const long long magnitude = static_cast<long long>(integerDigits) - firstNonZero + exponent;
        parsed = firstNonZero >= 0 && magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (result.ec != std::errc{}) {
        return false;
    }
    // Negating here also keeps the sign of zero, so "-0" yields -0.0.
    value = negative ? -parsed : parsed;
    return true;
}

bool TryParseInt64(std::string_view text, std::int64_t& value) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
        negative = t.front() == '-';
        t.remove_prefix(1);
    }
    std::uint64_t magnitude = 0;
    if (!ParseMagnitude(t, magnitude)) return false;
    constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    if (negative) {
        // The negative side reaches one further than the positive: 9223372036854775808 is accepted
        // only with a minus sign. It is mapped straight to min() because its positive form does
        // not fit in int64.
        if (magnitude > limit + 1) return false;
        value = magnitude == limit + 1 ? std::numeric_limits<std::int64_t>::min()
                                       : -static_cast<std::int64_t>(magnitude);
    } else {
        if (magnitude > limit) return false;
        value = static_cast<std::int64_t>(magnitude);
    }
    return true;
}

bool TryParseInt32(std::string_view text, std::int32_t& value) {
    std::int64_t wide = 0;
    if (!TryParseInt64(text, wide)) return false;
    // Compared in 64 bits before the cast, so 2147483648 is refused rather than wrapped.
    if (wide < std::numeric_limits<std::int32_t>::min() ||
        wide > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(wide);
    return true;
}

}  // namespace Qor::Platform
