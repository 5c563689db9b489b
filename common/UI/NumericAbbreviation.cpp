/*
 * Shortens amounts for display: the float form is reduced to a 32-bit integer and handed to the
 * integer form, which wraps the abbreviated text in a spacing tag.
 */
#include "common/UI/NumericAbbreviation.h"

#include <cmath>
#include <limits>

#include "platform/core/Format.h"

namespace Qor::UI {

std::string NumericAbbreviationHelpers::AbbreviateTo10k(std::int32_t amount) {
    if (amount < 10000) return Platform::ToString(amount);
    const float thousands = static_cast<float>(amount) / 1000.0f;
    return Platform::ToString(thousands, "0.#") + "k";
}

std::string IntExtensionMethods::ToAbbreviatedCurrencyString(std::int32_t amount, float monoSpace) {
    return Platform::Format("<mspace={0}em>{1}</mspace>", monoSpace,
                            NumericAbbreviationHelpers::AbbreviateTo10k(amount));
}

std::string FloatExtensionMethods::ToAbbreviatedCurrencyString(float amount, float monoSpace) {
    std::int32_t whole = 0;
    // NaN is caught first because it fails both range tests and would reach the cast, which is
    // undefined for it.
    if (std::isnan(amount)) {
        whole = 0;
    } else if (amount >= 2147483648.0f) {
        // The bound is 2^31, since a float cannot hold 2147483647 exactly.
        whole = std::numeric_limits<std::int32_t>::max();
    } else if (amount < -2147483648.0f) {
        whole = std::numeric_limits<std::int32_t>::min();
    } else {
        // Floor differs from the bare cast below zero: -1.5 gives -2, not -1.
        whole = static_cast<std::int32_t>(std::floor(amount));
    }
    return IntExtensionMethods::ToAbbreviatedCurrencyString(whole, monoSpace);
}

}  // namespace Qor::UI
