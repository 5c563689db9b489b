#pragma once
#include <initializer_list>
#include <vector>

#include "platform/core/Color.h"

namespace Qor::Platform::World {

// One colour key of a gradient, at a time in [0, 1].
struct GradientKey {
    float time = 0.0f;
    Color color = Color::White;
};

// Colours over a normalized time: linear between neighbouring keys (kept in time order, a later
// key at an equal time after an earlier one), the first key's colour before it and the last's
// after it. No keys: white everywhere.
//
// Keys must have finite times in [0, 1] (ArgumentOutOfRangeException "A gradient key's time must
// lie in [0, 1]", parameter "keys").
class ColorGradient {
public:
    ColorGradient() = default;
    explicit ColorGradient(std::vector<GradientKey> keys);
    ColorGradient(std::initializer_list<GradientKey> keys)
        : ColorGradient(std::vector<GradientKey>(keys)) {}

    // From `from` at 0 to `to` at 1.
    static ColorGradient Linear(const Color& from, const Color& to) {
        return ColorGradient({{0.0f, from}, {1.0f, to}});
    }

    const std::vector<GradientKey>& Keys() const noexcept { return keys; }
    Color Evaluate(float time) const noexcept;

private:
    std::vector<GradientKey> keys;
};

}  // namespace Qor::Platform::World
