#pragma once
#include <cstdint>
#include <string>

namespace Qor::UI {

namespace NumericAbbreviationHelpers {
// Below 10000 the integer's text in the current culture (no group separators, a minus sign for
// negative amounts, which are never abbreviated); from 10000 on the amount in thousands, as a
// 32-bit float, with at most one decimal (rounded half away from zero, a zero decimal dropped)
// and "k": 12345 gives "12.3k", 99950 gives "100k", a million "1000k".
std::string AbbreviateTo10k(std::int32_t amount);
}  // namespace NumericAbbreviationHelpers

namespace IntExtensionMethods {
// "<mspace={0}em>{1}</mspace>" with `monoSpace` (its text in the current culture) and the
// abbreviated amount: every character of the amount drawn with the same advance.
std::string ToAbbreviatedCurrencyString(std::int32_t amount, float monoSpace);
}  // namespace IntExtensionMethods

namespace FloatExtensionMethods {
// As the integer form, on the amount floored to a 32-bit integer (clamped into its range; NaN
// counts as 0).
std::string ToAbbreviatedCurrencyString(float amount, float monoSpace);
}  // namespace FloatExtensionMethods

}  // namespace Qor::UI
