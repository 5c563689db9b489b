#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Affine2D.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawList.h"
#include "platform/render/Rect.h"

namespace Qor::Platform::World {

// Records shapes given in a local space (y up, world units) into a draw list through one map
// from that space to screen pixels (y down). Shapes keep their exact form under the map:
//   - when the map keeps circles round (no shear, equal axis scales; mirroring and rotation
//     allowed), circles become the draw list's circles;
//   - when it keeps rectangles (no rotation other than quarter turns, no shear), boxes and
//     capsules become its rectangles with rounded corners (corner radii scaled by the shorter
//     axis);
//   - otherwise the shape is recorded as a polygon of its outline (EllipseSegments points for a
//     full ellipse, CornerSegments + 1 per rounded corner).
// Ellipses with unequal radii and polygons are always polygons. Text keeps its reading direction
// under a mirrored map and is never rotated: only its centre and size follow the map.
//
// `scratch` holds outline points between calls and is reused; the painter allocates nothing
// beyond the draw list's own storage once it has grown. Main thread only, like the draw list.
class ShapePainter {
public:
    static constexpr int EllipseSegments = 40;
    static constexpr int CornerSegments = 6;

    ShapePainter(Render::DrawList& list, const Affine2D& localToScreen,
                 std::vector<Vector2>& scratch)
        : list(list), map(localToScreen), scratch(scratch) {}

    const Affine2D& Map() const { return map; }

    void Circle(Vector2 centre, float radius, const Color& color);
    // An ellipse with half-axes `radii` along the local x and y axes.
    void Ellipse(Vector2 centre, Vector2 radii, const Color& color);
    // A box of `size` centred on `centre`; `cornerRadius` is clamped to half the shorter side.
    void Box(Vector2 centre, Vector2 size, float cornerRadius, const Color& color);
    // A box whose shorter sides are half circles.
    void Capsule(Vector2 centre, Vector2 size, const Color& color);
    // A filled polygon of local points in order (either way round).
    void Polygon(std::span<const Vector2> points, const Color& color);
    // A segment `thickness` local units wide.
    void Line(Vector2 from, Vector2 to, float thickness, const Color& color);
    // A ring (outline of a circle) `thickness` local units wide, inside `radius`.
    void Ring(Vector2 centre, float radius, float thickness, const Color& color);
    // Text centred on `centre`, `size` local units high (its em size).
    void Text(std::string_view text, Vector2 centre, float size, const Color& color);

    // The screen rectangle covering the local rectangle [left, right] x [bottom, top].
    Render::Rect ScreenBounds(float left, float bottom, float right, float top) const;

private:
    void EllipseOutline(Vector2 centre, Vector2 radii);
    void RoundedBoxOutline(Vector2 centre, Vector2 size, float cornerRadius);
    void MapScratch();

    Render::DrawList& list;
    Affine2D map;
    std::vector<Vector2>& scratch;
};

}  // namespace Qor::Platform::World
