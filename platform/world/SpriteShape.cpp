/*
 * Draws one shape according to its kind and reports a circle around it that a camera can cull by.
 * DrawShape holds the drawing for each kind and takes the colour as an argument, so Draw can call
 * it once with a blended colour, or for a bar draw the base first and the fill over it under a
 * clip. Size, offset and points stay in local space; the painter gets the transform to the screen.
 */
#include "platform/world/SpriteShape.h"

#include <algorithm>
#include <cmath>

#include "platform/world/ShapePainter.h"

namespace Qor::Platform::World {

SpriteShape::SpriteShape(ShapeKind kind, Vector2 size, const Color& color)
    : kind(kind), size(size), color(color) {}

void SpriteShape::DrawShape(ShapePainter& painter, const Color& shapeColor) const {
    switch (kind) {
        case ShapeKind::Circle:
            painter.Circle(offset, size.x * 0.5f, shapeColor);
            break;
        case ShapeKind::RoundedBox:
            painter.Box(offset, size, cornerRadius, shapeColor);
            break;
        case ShapeKind::Capsule:
            painter.Capsule(offset, size, shapeColor);
            break;
        case ShapeKind::Ellipse:
            painter.Ellipse(offset, size * 0.5f, shapeColor);
            break;
        case ShapeKind::Polygon: {
            if (points.size() < 3) break;
            // The painter's polygon call takes no offset, so the points are shifted in a copy; a
            // zero offset saves that copy.
            if (offset == Vector2{}) {
                painter.Polygon(points, shapeColor);
                break;
            }
            std::vector<Vector2> moved(points);
            for (Vector2& point : moved) point += offset;
            painter.Polygon(moved, shapeColor);
            break;
        }
        case ShapeKind::Glyph:
            if (!text.empty()) painter.Text(text, offset, size.y, shapeColor);
            break;
    }
}

void SpriteShape::Draw(const WorldDrawContext& context, const Affine2D& localToScreen) {
    ShapePainter painter(context.list, localToScreen, context.scratch);
    // Glyphs take this path whatever the mode: they are sized by size.y alone, so size.x gives no
    // width to cut a bar from.
    if (GetFillMode() == FillMode::Tint || kind == ShapeKind::Glyph) {
        DrawShape(painter, ApplyFill(color));
        return;
    }
    const float phase = FillPhase();
    // A full bar covers the base completely, so the base is left out at phase 1; at phase 0 the
    // base is all there is.
    if (phase < 1.0f) DrawShape(painter, color);
    if (phase <= 0.0f) return;
    if (phase >= 1.0f) {
        DrawShape(painter, FillColor());
        return;
    }
    // The filled part of the shape's local box, as a screen rectangle.
    float left = offset.x - std::fabs(size.x) * 0.5f;
    // Absolute values keep left and bottom the lower edges even when a size is negative.
    float width = std::fabs(size.x);
    float bottom = offset.y - std::fabs(size.y) * 0.5f;
    float height = std::fabs(size.y);
    // A circle's diameter is size.x in both directions, so size.y must not set the height of the
    // clip.
    if (kind == ShapeKind::Circle) {
        bottom = offset.y - std::fabs(size.x) * 0.5f;
        height = std::fabs(size.x);
    } else if (kind == ShapeKind::Polygon && !points.empty()) {
        // A polygon ignores size, so its extent comes from its points: with x from -1 to 3 and
        // phase 0.25, the clip runs from -1 to 0 before the offset.
        float minX = points[0].x;
        float maxX = minX;
        float minY = points[0].y;
        float maxY = minY;
        for (const Vector2& point : points) {
            minX = std::min(minX, point.x);
            maxX = std::max(maxX, point.x);
            minY = std::min(minY, point.y);
            maxY = std::max(maxY, point.y);
        }
        left = minX + offset.x;
        width = maxX - minX;
        bottom = minY + offset.y;
        height = maxY - minY;
    }
    // The clip goes on only after the base is drawn, and must be popped again or it would cut off
    // whatever is drawn next.
    context.list.PushClip(
        painter.ScreenBounds(left, bottom, left + width * phase, bottom + height));
    DrawShape(painter, FillColor());
    context.list.PopClip();
}

std::optional<LocalBounds> SpriteShape::Bounds() const {
    switch (kind) {
        case ShapeKind::Circle:
            return LocalBounds{offset, std::fabs(size.x) * 0.5f};
        case ShapeKind::RoundedBox:
        case ShapeKind::Capsule:
        case ShapeKind::Ellipse:
            // Half the diagonal reaches the corners at any rotation: a 3 by 4 box gets a radius of
            // 2.5.
            return LocalBounds{offset, std::hypot(size.x, size.y) * 0.5f};
        case ShapeKind::Polygon: {
            float reach = 0.0f;
            // Points are measured before the offset is added, which equals their distance from the
            // shifted centre.
            for (const Vector2& point : points) reach = std::max(reach, point.Length());
            return LocalBounds{offset, reach};
        }
        case ShapeKind::Glyph:
            // An estimate without measuring the text: one size.y of radius per byte, and at least
            // one. Four bytes at size.y 0.5 give 2.
            return LocalBounds{offset, std::fabs(size.y) * static_cast<float>(std::max<std::size_t>(
                                                               1, text.size()))};
    }
    return std::nullopt;
}

}  // namespace Qor::Platform::World
