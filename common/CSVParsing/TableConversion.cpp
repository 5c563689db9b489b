/*
 * Turns the text of a cell into a bool, a number or an enumeration member's number, and throws a
 * platform error when it cannot. The integer conversions try the platform parser first and look at
 * the text again only after a failure, to choose between an overflow and a format error. Messages
 * quote the cell as it was given, blanks included.
 */
#include "common/CSVParsing/TableConversion.h"

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Parsing::Detail {

namespace {

// The result is a view into the same characters, so it must not outlive them; text of blanks alone
// gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only; other bytes must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

[[noreturn]] void ThrowNotANumber(std::string_view cell) {
    throw Platform::FormatException("The input string '" + std::string(cell) +
                                    "' was not in a correct format.");
}

// Whether the text is a sign and digits only (blanks around), whatever its size.
bool IsWholeNumberText(std::string_view text) {
    text = TrimBlanks(text);
    // Takes off one sign at most: "+-5" leaves "-5", which the digit check refuses, and a lone "-"
    // leaves nothing.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool ToBool(std::string_view cell) {
    const std::string_view text = TrimBlanks(cell);
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    throw Platform::FormatException("String '" + std::string(cell) +
                                    "' was not recognized as a valid Boolean.");
}

std::int32_t ToInt32(std::string_view cell) {
    std::int32_t value = 0;
    if (Platform::TryParseInt32(cell, value)) return value;
    // "3000000000" is a well-formed number that does not fit, so it overflows; "12a" falls through
    // to the format error.
    if (IsWholeNumberText(cell))
        throw Platform::OverflowException("Value was either too large or too small for an Int32.");
    ThrowNotANumber(cell);
}

std::int64_t ToInt64(std::string_view cell) {
    std::int64_t value = 0;
    if (Platform::TryParseInt64(cell, value)) return value;
    if (IsWholeNumberText(cell))
        throw Platform::OverflowException("Value was either too large or too small for an Int64.");
    ThrowNotANumber(cell);
}

double ToDouble(std::string_view cell) {
    double value = 0.0;
    if (!Platform::TryParseDouble(cell, value)) ThrowNotANumber(cell);
    return value;
}

float ToFloat(std::string_view cell) { return static_cast<float>(ToDouble(cell)); }

// Reached from the last branch of Invariant, so asking for a type without a conversion compiles
// and fails only when a cell is converted.
void ThrowInvalidConversion(const std::string& typeName) {
    throw Platform::InvalidCastException("Invalid cast from 'System.String' to '" + typeName +
                                         "'.");
}

std::int32_t ToEnumNumber(std::string_view cell, std::span<const std::string_view> names) {
    const std::string_view text = TrimBlanks(cell);
    // The position in the list is the result, so names must stand in the order of the members'
    // numbers. With "Accessory" and "Belt", both " belt " and "1" give 1, while "2" is refused.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(text, names[i])) return static_cast<std::int32_t>(i);
    std::int32_t number = 0;
    // The number is read only after a successful parse, and its sign is checked before the cast to
    // an unsigned type. A number too large for an Int32 ends in the "not found" error below, not
    // in an overflow.
    if (IsWholeNumberText(text) && Platform::TryParseInt32(text, number) && number >= 0 &&
        static_cast<std::size_t>(number) < names.size())
        return number;
    throw Platform::ArgumentException("Requested value '" + std::string(cell) + "' was not found.");
}

}  // namespace Qor::Parsing::Detail
