#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Platform::UI {

// A rectangle in a RectTransform's own space: x grows to the right and y grows upwards (the
// engine's node space), and (x, y) is the lower-left corner. Local rectangles are measured from
// their transform's pivot, so the pivot is the point (0, 0).
struct LocalRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    friend constexpr bool operator==(const LocalRect&, const LocalRect&) = default;

    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open as on the screen: the left and top edges belong to the rectangle, the right and
    // bottom edges do not. An empty rectangle (width or height not above 0) contains nothing.
    constexpr bool Contains(Vector2 point) const {
        return width > 0.0f && height > 0.0f && point.x >= x && point.x < XMax() && point.y > y &&
               point.y <= YMax();
    }
};

}  // namespace Qor::Platform::UI
