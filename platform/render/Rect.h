#pragma once
#include <algorithm>

#include "platform/core/Vector2.h"

namespace Qor::Platform::Render {

// An axis-aligned rectangle in draw-list units: x grows to the right, y grows downwards, and
// (x, y) is the top-left corner. A rectangle whose width or height is not above zero (NaN
// included) is empty: it contains no point and clips everything away.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr bool IsEmpty() const { return !(width > 0.0f && height > 0.0f); }

    // Half-open: the left and top edges belong to the rectangle, the right and bottom edges do
    // not, so two rectangles that share an edge never both contain a point on it.
    constexpr bool Contains(Vector2 point) const {
        return !IsEmpty() && point.x >= x && point.x < Right() && point.y >= y &&
               point.y < Bottom();
    }

    constexpr bool Overlaps(const Rect& other) const { return !Intersect(*this, other).IsEmpty(); }

    // The common part of two rectangles; when they do not overlap, an empty rectangle with zero
    // width or height at the place where they come closest.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        if (a.IsEmpty() || b.IsEmpty()) return {a.x, a.y, 0.0f, 0.0f};
        const float left = std::max(a.x, b.x);
        const float top = std::max(a.y, b.y);
        const float right = std::min(a.Right(), b.Right());
        const float bottom = std::min(a.Bottom(), b.Bottom());
        return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
    }

    static constexpr Rect FromEdges(float left, float top, float right, float bottom) {
        return {left, top, right - left, bottom - top};
    }
};

}  // namespace Qor::Platform::Render
