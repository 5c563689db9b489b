/*
 * Stores and looks up palette colours by shade, with Get and Set sharing one range check.
 */
#include "common/ColorPalettes/ShadedColorConfig.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::ColorPalettes {

namespace {

std::size_t IndexOf(ShadeType shade) {
    const auto value = static_cast<std::int32_t>(shade);
    // An enum with a fixed underlying type can hold any int32 through a cast, so the array access
    // relies on this check: 9 passes, while 10 and -1 throw before the array is touched.
    if (value < 0 || value >= ShadedColorConfig::ShadeCount)
        throw Platform::ArgumentOutOfRangeException(
            "shade", Platform::Format("Specified argument was out of the range of valid values. "
                                      "Actual value was {0}.",
                                      value));
    return static_cast<std::size_t>(value);
}

}  // namespace

const Platform::Color& ShadedColorConfig::Get(ShadeType shade) const {
    return shades[IndexOf(shade)];
}

void ShadedColorConfig::Set(ShadeType shade, const Platform::Color& color) {
    shades[IndexOf(shade)] = color;
}

ShadedColorConfig ShadedColorConfig::FromShades(
    const std::array<Platform::Color, ShadeCount>& colors) {
    ShadedColorConfig config;
    config.shades = colors;
    return config;
}

}  // namespace Qor::ColorPalettes
