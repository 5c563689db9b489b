#pragma once
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"

namespace Qor::Platform::Render {

// A uniform scale followed by a translation: p' = p * scale + offset. Canvases use it to record
// in their own units (a canvas scaler's factor, a scroll offset) while the draw list stores
// output units. Lengths (radii, thicknesses, font sizes, corner radii) scale by `scale`.
// Rotation is not part of it: rotated shapes are recorded as polygons.
struct DrawTransform {
    float scale = 1.0f;
    Vector2 offset{};

    friend constexpr bool operator==(const DrawTransform&, const DrawTransform&) = default;

    constexpr Vector2 Apply(Vector2 point) const {
        return {point.x * scale + offset.x, point.y * scale + offset.y};
    }
    constexpr float ApplyLength(float length) const { return length * scale; }
    constexpr Rect Apply(const Rect& rect) const {
        const Vector2 origin = Apply(Vector2{rect.x, rect.y});
        return {origin.x, origin.y, rect.width * scale, rect.height * scale};
    }

    // The transform that applies `inner` first and then `outer`.
    static constexpr DrawTransform Then(const DrawTransform& inner, const DrawTransform& outer) {
        return {inner.scale * outer.scale, outer.Apply(inner.offset)};
    }
};

}  // namespace Qor::Platform::Render
