/*
 * Turns local shapes into draw list commands, choosing for each shape between a native primitive
 * and a polygon according to what the map preserves. On the polygon path an outline is first
 * written to the shared scratch buffer in local units, then mapped in place by MapScratch, then
 * handed to the draw list. Each such call overwrites the previous outline, so the three steps must
 * stay together and in that order.
 */
#include "platform/world/ShapePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace Qor::Platform::World {

namespace {

// Unit-circle points at equal angles from +x, counter-clockwise: computed once, read-only after.
template <int Count>
const std::array<Vector2, Count>& UnitCircle() {
    // A function-local static, so each Count has its own table, built on the first call and
    // returned by reference afterwards.
    static const std::array<Vector2, Count> points = [] {
        std::array<Vector2, Count> made{};
        for (int i = 0; i < Count; ++i) {
            const double angle = 2.0 * std::numbers::pi * i / Count;
            made[static_cast<std::size_t>(i)] = {static_cast<float>(std::cos(angle)),
                                                 static_cast<float>(std::sin(angle))};
        }
        return made;
    }();
    return points;
}

// Needs at least one point, since the first one seeds all four edges.
Render::Rect BoundsOf(std::span<const Vector2> points) {
    float left = points[0].x;
    float right = points[0].x;
    float top = points[0].y;
    float bottom = points[0].y;
    for (const Vector2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    return Render::Rect::FromEdges(left, top, right, bottom);
}

}  // namespace

void ShapePainter::Circle(Vector2 centre, float radius, const Color& color) {
    // One axis length can scale the radius only because both axes scale equally here.
    if (map.IsConformal()) {
        list.FillCircle(map.Apply(centre), radius * map.AxisLengthX(), color);
        return;
    }
    // The map is not conformal at this point, so Ellipse skips its own circle shortcut and records
    // a polygon.
    Ellipse(centre, {radius, radius}, color);
}

void ShapePainter::Ellipse(Vector2 centre, Vector2 radii, const Color& color) {
    if (radii.x == radii.y && map.IsConformal()) {
        list.FillCircle(map.Apply(centre), radii.x * map.AxisLengthX(), color);
        return;
    }
    EllipseOutline(centre, radii);
    MapScratch();
    list.FillPolygon(scratch, color);
}

void ShapePainter::Box(Vector2 centre, Vector2 size, float cornerRadius, const Color& color) {
    // The absolute values keep the upper limit from going below 0, which std::clamp requires. A 4
    // x 2 box asked for radius 3 gets 1.
    const float halfShorter = std::min(std::fabs(size.x), std::fabs(size.y)) * 0.5f;
    const float radius = std::clamp(cornerRadius, 0.0f, halfShorter);
    if (map.IsAxisAligned()) {
        const Render::Rect rect = ScreenBounds(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f,
                                               centre.x + size.x * 0.5f, centre.y + size.y * 0.5f);
        // Corners stay circular even when the axes scale differently: radius 1 under scales 10 and
        // 20 becomes 10 pixels, which still fits the shorter scaled side.
        const float shorterScale = std::min(map.AxisLengthX(), map.AxisLengthY());
        list.FillRect(rect, color, radius * shorterScale);
        return;
    }
    RoundedBoxOutline(centre, size, radius);
    MapScratch();
    list.FillPolygon(scratch, color);
}

void ShapePainter::Capsule(Vector2 centre, Vector2 size, const Color& color) {
    // Half the shorter side is the largest radius that Box's clamp lets through, which makes the
    // short ends full half circles.
    Box(centre, size, std::min(std::fabs(size.x), std::fabs(size.y)) * 0.5f, color);
}

void ShapePainter::Polygon(std::span<const Vector2> points, const Color& color) {
    if (points.size() < 3) return;
    // A caller may have built its points in scratch itself. Assigning a vector from its own
    // elements is not allowed, so the copy is skipped then, and the mapping overwrites the
    // caller's points.
    if (points.data() != scratch.data()) scratch.assign(points.begin(), points.end());
    MapScratch();
    list.FillPolygon(scratch, color);
}

void ShapePainter::Line(Vector2 from, Vector2 to, float thickness, const Color& color) {
    list.DrawLine(map.Apply(from), map.Apply(to), color, thickness * map.MeanScale());
}

void ShapePainter::Ring(Vector2 centre, float radius, float thickness, const Color& color) {
    if (map.IsConformal()) {
        const float scale = map.AxisLengthX();
        list.DrawRing(map.Apply(centre), radius * scale, thickness * scale, color);
        return;
    }
    // Segments along the middle of the ring's width.
    const float middle = radius - thickness * 0.5f;
    // Lines spread half their thickness to either side, so the path runs that far inside the
    // radius: radius 10 with thickness 2 follows 9 and covers 8 to 10.
    EllipseOutline(centre, {middle, middle});
    MapScratch();
    const float width = thickness * map.MeanScale();
    // The modulo joins the last point back to the first, closing the ring.
    for (std::size_t i = 0; i < scratch.size(); ++i)
        list.DrawLine(scratch[i], scratch[(i + 1) % scratch.size()], color, width);
}

void ShapePainter::Text(std::string_view text, Vector2 centre, float size, const Color& color) {
    const float fontSize = size * map.MeanScale();
    // Also rejects a NaN size, which a plain "<= 0" test would let through.
    if (!(fontSize > 0.0f)) return;
    const Vector2 at = map.Apply(centre);
    Render::TextStyle style;
    style.fontSize = fontSize;
    style.horizontal = Render::HorizontalAlignment::Center;
    style.vertical = Render::VerticalAlignment::Middle;
    // The box is centred on the mapped point and larger than one em: font size 20 at (100, 100)
    // gives left 80, top 85, width 40, height 30.
    const Render::Rect box{at.x - fontSize, at.y - fontSize * 0.75f, fontSize * 2.0f,
                           fontSize * 1.5f};
    list.DrawText(text, box, style, color);
}

Render::Rect ShapePainter::ScreenBounds(float left, float bottom, float right, float top) const {
    // Under rotation or mirroring any corner can become the extreme one, so all four are mapped
    // before the edges are taken.
    const Vector2 corners[4] = {map.Apply({left, bottom}), map.Apply({right, bottom}),
                                map.Apply({right, top}), map.Apply({left, top})};
    return BoundsOf(corners);
}

void ShapePainter::EllipseOutline(Vector2 centre, Vector2 radii) {
    scratch.clear();
    for (const Vector2& unit : UnitCircle<EllipseSegments>())
        scratch.push_back({centre.x + radii.x * unit.x, centre.y + radii.y * unit.y});
}

void ShapePainter::RoundedBoxOutline(Vector2 centre, Vector2 size, float cornerRadius) {
    scratch.clear();
    const float hx = std::fabs(size.x) * 0.5f;
    const float hy = std::fabs(size.y) * 0.5f;
    // Without this case every corner would repeat the same point CornerSegments + 1 times, giving
    // 28 points instead of 4.
    if (cornerRadius <= 0.0f) {
        scratch.push_back({centre.x - hx, centre.y - hy});
        scratch.push_back({centre.x + hx, centre.y - hy});
        scratch.push_back({centre.x + hx, centre.y + hy});
        scratch.push_back({centre.x - hx, centre.y + hy});
        return;
    }
    // Counter-clockwise from the bottom-right corner's lower end.
    const Vector2 corners[4] = {{hx - cornerRadius, -hy + cornerRadius},
                                {hx - cornerRadius, hy - cornerRadius},
                                {-hx + cornerRadius, hy - cornerRadius},
                                {-hx + cornerRadius, -hy + cornerRadius}};
    // A full turn of 4 x CornerSegments steps: each corner takes its quarter, both ends included.
    const auto& unit = UnitCircle<4 * CornerSegments>();
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= CornerSegments; ++step) {
            // Starts three quarters of the way round, pointing down. With 6 segments, corner 0
            // uses indices 18 to 24, where 24 wraps to 0 (+x), and corner 1 continues with 0 to 6.
            const int index =
                (3 * CornerSegments + corner * CornerSegments + step) % (4 * CornerSegments);
            const Vector2 direction = unit[static_cast<std::size_t>(index)];
            scratch.push_back({centre.x + corners[corner].x + cornerRadius * direction.x,
                               centre.y + corners[corner].y + cornerRadius * direction.y});
        }
    }
}

// Must run exactly once per outline, since it replaces local points with screen points and a
// second pass would transform them again.
void ShapePainter::MapScratch() {
    for (Vector2& point : scratch) point = map.Apply(point);
}

}  // namespace Qor::Platform::World
