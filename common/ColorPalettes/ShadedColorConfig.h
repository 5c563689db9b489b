#pragma once
#include <array>
#include <cstdint>

#include "platform/core/Color.h"

namespace Qor::ColorPalettes {

// The ten shades of a palette, from the lightest (50) to the darkest (900).
enum class ShadeType : std::int32_t {
    Shade50 = 0,
    Shade100 = 1,
    Shade200 = 2,
    Shade300 = 3,
    Shade400 = 4,
    Shade500 = 5,
    Shade600 = 6,
    Shade700 = 7,
    Shade800 = 8,
    Shade900 = 9,
};

// A palette: a data asset with one colour per shade (opaque white each until set) and a sort
// index that orders palettes in lists (nothing reads it while the game runs).
class ShadedColorConfig final {
public:
    static constexpr int ShadeCount = 10;

    ShadedColorConfig() { shades.fill(Platform::Color::White); }

    std::int32_t SortIndex() const noexcept { return sortIndex; }
    void SetSortIndex(std::int32_t value) noexcept { sortIndex = value; }

    // The colour of `shade`. A value outside Shade50..Shade900 is an ArgumentOutOfRangeException
    // naming "shade", whose message gives the value ("... Actual value was 10.").
    const Platform::Color& Get(ShadeType shade) const;
    // Scene data: the colour of one shade (the same range check).
    void Set(ShadeType shade, const Platform::Color& color);

    // The ten colours at once, lightest first.
    static ShadedColorConfig FromShades(const std::array<Platform::Color, ShadeCount>& colors);

private:
    std::int32_t sortIndex = 0;
    std::array<Platform::Color, ShadeCount> shades;
};

}  // namespace Qor::ColorPalettes
