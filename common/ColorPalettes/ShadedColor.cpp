/*
 * Resolves a palette and shade to a colour.
 */
#include "common/ColorPalettes/ShadedColor.h"

#include <algorithm>

namespace Qor::ColorPalettes {

Platform::Color ShadedColor::Value() const {
    return config ? config->Get(shade) : Platform::Color::White;
}

Platform::Color ShadedColor::GetColorWithShadeDelta(int delta) const {
    if (!config) return Platform::Color::White;
    // Widened so that an extreme delta cannot overflow; Shade800 plus 3 gives 11, clamped to 9.
    const long long shifted = static_cast<long long>(shade) + delta;
    const auto clamped = static_cast<int>(std::clamp(shifted, 0LL, 9LL));
    return config->Get(static_cast<ShadeType>(clamped));
}

}  // namespace Qor::ColorPalettes
