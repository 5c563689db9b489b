#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Falvenor::Game {

// Distances in the battle are Euclidean in the plane, in 32-bit floats.
inline float Distance(Platform::Vector2 a, Platform::Vector2 b) { return (b - a).Length(); }

// The direction from `from` to `to` as a vector of length 1, or (0, 0) when the two points are
// 0.00001 or less apart.
inline Platform::Vector2 Direction(Platform::Vector2 from, Platform::Vector2 to) {
    const Platform::Vector2 delta = to - from;
    const float length = delta.Length();
    if (!(length > 0.00001f)) return {};
    return delta / length;
}

// `point` normalised to length 1, or (0, 0) when its length is 0.00001 or less.
inline Platform::Vector2 Normalized(Platform::Vector2 point) { return Direction({}, point); }

}  // namespace Qor::Falvenor::Game
