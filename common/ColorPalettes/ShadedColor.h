#pragma once
#include <memory>
#include <utility>

#include "common/ColorPalettes/ShadedColorConfig.h"
#include "platform/core/Color.h"

namespace Qor::ColorPalettes {

// A colour chosen from a palette: the palette (may be absent) and one of its shades. A value
// object embedded in components and assets; without a palette every colour it gives is opaque
// white.
class ShadedColor final {
public:
    using ShadeType = ColorPalettes::ShadeType;

    ShadedColor() = default;
    ShadedColor(std::shared_ptr<const ShadedColorConfig> config, ShadeType shade)
        : config(std::move(config)), shade(shade) {}

    const std::shared_ptr<const ShadedColorConfig>& Config() const noexcept { return config; }
    void SetConfig(std::shared_ptr<const ShadedColorConfig> value) { config = std::move(value); }
    ShadeType Shade() const noexcept { return shade; }
    void SetShade(ShadeType value) noexcept { shade = value; }

    // The palette's colour of Shade (white without a palette).
    Platform::Color Value() const;
    // The palette's colour `delta` shades away from Shade (negative lighter, positive darker),
    // the shade clamped to Shade50..Shade900; white without a palette.
    Platform::Color GetColorWithShadeDelta(int delta) const;

private:
    std::shared_ptr<const ShadedColorConfig> config;
    ShadeType shade = ShadeType::Shade50;
};

}  // namespace Qor::ColorPalettes
