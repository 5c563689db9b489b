#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::Physics2D {

// Whether two circles overlap: the distance between their centres is at most the sum of their
// radii. Touching exactly on the edge counts as overlap, and so does a zero radius on a point that
// lies on the other circle (two zero-radius circles overlap only at the same point).
//
// The test is evaluated in double precision from the float inputs: the differences, squares and
// sums of floats of ordinary magnitude are exact there, so the edge decision is exact rather than
// at the mercy of float rounding. Radii are expected non-negative and finite (the world checks).
constexpr bool CirclesOverlap(Vector2 a, float radiusA, Vector2 b, float radiusB) noexcept {
    const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    const double reach = static_cast<double>(radiusA) + static_cast<double>(radiusB);
    return dx * dx + dy * dy <= reach * reach;
}

}  // namespace Qor::Platform::Physics2D
