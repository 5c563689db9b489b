#pragma once
#include <cmath>

#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/ui/LocalRect.h"

namespace Qor::Platform::UI::Detail {

// A 2D affine map p' = (a*x + c*y + tx, b*x + d*y + ty). The UI kit keeps one per element: from
// the element's local space (y up) to screen units (y down).
struct Affine {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    constexpr Vector2 Apply(Vector2 p) const {
        return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
    }

    // No rotation or shear: rectangles stay axis-aligned.
    constexpr bool IsAxisAligned() const { return b == 0.0f && c == 0.0f; }

    // The map that applies `local` first, then this one.
    constexpr Affine Then(const Affine& local) const {
        return {a * local.a + c * local.b,        b * local.a + d * local.b,
                a * local.c + c * local.d,        b * local.c + d * local.d,
                a * local.tx + c * local.ty + tx, b * local.tx + d * local.ty + ty};
    }

    // A node's placement in its parent: translate(position) * rotate(degrees) * scale(sx, sy).
    static Affine Placement(Vector2 position, float degrees, float sx, float sy) {
        if (degrees == 0.0f) return {sx, 0.0f, 0.0f, sy, position.x, position.y};
        const double radians = static_cast<double>(degrees) * 0.017453292519943295;
        const float cosine = static_cast<float>(std::cos(radians));
        const float sine = static_cast<float>(std::sin(radians));
        return {cosine * sx, sine * sx, -sine * sy, cosine * sy, position.x, position.y};
    }

    // The inverse map; false when the map is singular (a zero scale).
    bool Invert(Affine& inverse) const {
        const float determinant = a * d - b * c;
        if (determinant == 0.0f || !std::isfinite(determinant)) return false;
        const float r = 1.0f / determinant;
        inverse = {d * r, -b * r, -c * r, a * r, (c * ty - d * tx) * r, (b * tx - a * ty) * r};
        return true;
    }

    // The screen rectangle covering `rect` (exact when axis-aligned; the bounding box otherwise).
    Render::Rect Bounds(const LocalRect& rect) const {
        const Vector2 p0 = Apply({rect.x, rect.y});
        const Vector2 p1 = Apply({rect.XMax(), rect.YMax()});
        if (IsAxisAligned()) {
            return Render::Rect::FromEdges(std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y),
                                           std::fmax(p0.x, p1.x), std::fmax(p0.y, p1.y));
        }
        const Vector2 p2 = Apply({rect.XMax(), rect.y});
        const Vector2 p3 = Apply({rect.x, rect.YMax()});
        return Render::Rect::FromEdges(std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x)),
                                       std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y)),
                                       std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x)),
                                       std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y)));
    }

    // The length a unit length of local space takes on the screen (the vertical scale).
    float LengthScale() const { return std::sqrt(c * c + d * d); }
};

}  // namespace Qor::Platform::UI::Detail
