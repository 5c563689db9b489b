/*
 * Draws an image whole, cut along one axis, or as a radial sector. Drawing and masking both start
 * from DrawnRect, so they agree on the aspect-fitted area, but the mask ignores the fill amount.
 * Radial fills are built as a polygon in local space, where y points up, and each point is then
 * mapped to the screen.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Qor::Platform::UI {

namespace {

constexpr double Pi = 3.14159265358979323846;

float Clamp01(float value) {
    if (!(value > 0.0f)) return 0.0f;  // NaN too
    return value < 1.0f ? value : 1.0f;
}

// The point where a ray from the centre of `rect` at `degrees` (counter-clockwise from +x) meets
// its edge.
Vector2 EdgePoint(const LocalRect& rect, double degrees) {
    const double radians = degrees * Pi / 180.0;
    const double dx = std::cos(radians);
    const double dy = std::sin(radians);
    const double halfWidth = rect.width * 0.5;
    const double halfHeight = rect.height * 0.5;
    // The ray leaves through whichever side it reaches first, hence the smaller t. In a 200 by 100
    // rectangle at 45 degrees the sides are at about 141.4 and 70.7, so the point is (50, 50) from
    // the centre. Near-zero components are skipped to avoid dividing by them; sine and cosine
    // can't both be that small.
    double t = 1e30;
    if (std::fabs(dx) > 1e-12) t = std::min(t, halfWidth / std::fabs(dx));
    if (std::fabs(dy) > 1e-12) t = std::min(t, halfHeight / std::fabs(dy));
    const Vector2 center = rect.Center();
    return {static_cast<float>(center.x + t * dx), static_cast<float>(center.y + t * dy)};
}

}  // namespace

float Image::PreferredWidth() const { return sprite.IsValid() ? sprite.Size().x : -1.0f; }
float Image::PreferredHeight() const { return sprite.IsValid() ? sprite.Size().y : -1.0f; }

LocalRect Image::DrawnRect(const LocalRect& rect) const {
    if (!preserveAspect || !sprite.IsValid()) return rect;
    const Vector2 size = sprite.Size();
    // Keeps the divisions below away from zero sizes; NaN fails the comparisons too and returns
    // the rectangle unchanged.
    if (!(size.x > 0.0f && size.y > 0.0f && rect.width > 0.0f && rect.height > 0.0f)) return rect;
    // The pivot is the local origin, so its fraction follows from the rectangle's offset: x = -50
    // with width 200 gives 0.25.
    const float pivotX = -rect.x / rect.width;
    const float pivotY = -rect.y / rect.height;
    const float spriteAspect = size.x / size.y;
    LocalRect fitted = rect;
    if (rect.width / rect.height > spriteAspect) {
        // The spare width is shared out by the pivot fraction, which keeps the pivot in place. For
        // a square sprite in a 200 by 100 rectangle with x = -50, the width becomes 100 and x
        // becomes -25, still a quarter of the way in.
        fitted.width = rect.height * spriteAspect;
        fitted.x += (rect.width - fitted.width) * pivotX;
    } else {
        fitted.height = rect.width / spriteAspect;
        fitted.y += (rect.height - fitted.height) * pivotY;
    }
    return fitted;
}

Render::DrawShape Image::MaskShape(const DrawContext& context) const {
    const LocalRect rect = DrawnRect(context.Rect());
    if (context.IsAxisAligned())
        return Render::FilledRect{context.ToScreen(rect),
                                  sprite.IsValid() ? 0.0f : context.ScreenLength(cornerRadius)};
    return Render::FilledPolygon{{context.ToScreen(Vector2{rect.x, rect.y}),
                                  context.ToScreen(Vector2{rect.x, rect.YMax()}),
                                  context.ToScreen(Vector2{rect.XMax(), rect.YMax()}),
                                  context.ToScreen(Vector2{rect.XMax(), rect.y})}};
}

void Image::Draw(const DrawContext& context) const {
    const LocalRect rect = DrawnRect(context.Rect());
    Render::DrawList& list = context.List();
    const Color& tint = GetColor();
    auto drawWhole = [&](const LocalRect& part) {
        if (sprite.IsValid())
            list.DrawSprite(sprite.texture, sprite.rect, context.ToScreen(rect), tint);
        else
            context.FillRect(part, tint, cornerRadius);
    };

    const float fill = fillMethod == FillMethod::None ? 1.0f : Clamp01(fillAmount);
    if (fill <= 0.0f) return;
    if (fill >= 1.0f) {
        drawWhole(rect);
        return;
    }

    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        LocalRect part = rect;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * fill;
            // Origin 1 anchors the part to the far edge: a quarter of a 200 wide rectangle
            // starting at 0 covers 150 to 200.
            if (fillOrigin == 1) part.x = rect.XMax() - part.width;
        } else {
            part.height = rect.height * fill;
            if (fillOrigin == 1) part.y = rect.YMax() - part.height;
        }
        if (sprite.IsValid()) {
            // The sprite is drawn at full size under the clip, so its scale doesn't change with
            // the fill. The push and pop must stay paired, or later drawing would be clipped too.
            list.PushClip(context.ToScreen(part));
            drawWhole(rect);
            list.PopClip();
        } else {
            context.FillRect(part, tint, 0.0f);
        }
        return;
    }

    // Radial: a sector of the rectangle swept from the origin direction.
    static constexpr double originDegrees[4] = {-90.0, 0.0, 90.0, 180.0};
    const double start = originDegrees[fillOrigin >= 0 && fillOrigin < 4 ? fillOrigin : 0];
    const double sweep = static_cast<double>(fill) * 360.0;
    // Angles grow counter-clockwise with y up, so a clockwise sweep runs towards smaller angles.
    const double direction = fillClockwise ? -1.0 : 1.0;  // clockwise on screen
    std::vector<std::pair<double, Vector2>> corners;
    const Vector2 center = rect.Center();
    for (const Vector2 corner : {Vector2{rect.x, rect.y}, Vector2{rect.XMax(), rect.y},
                                 Vector2{rect.XMax(), rect.YMax()}, Vector2{rect.x, rect.YMax()}}) {
        const double angle = std::atan2(corner.y - center.y, corner.x - center.x) * 180.0 / Pi;
        // Measures how far into the sweep each corner lies, from 0 up to 360. For a square
        // starting at the bottom, clockwise and half filled, the lower-left corner is at 45 and
        // the upper-left at 135, both inside 180; the other two, at 225 and 315, are left out.
        double relative = std::fmod(direction * (angle - start), 360.0);
        if (relative < 0.0) relative += 360.0;
        // Strict bounds, because a corner exactly at either end of the sweep is already supplied
        // by EdgePoint.
        if (relative > 0.0 && relative < sweep) corners.emplace_back(relative, corner);
    }
    // The outline must meet the corners in sweep order, which depends on the origin and direction,
    // or its sides would cross.
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Vector2> points;
    points.reserve(corners.size() + 3);
    points.push_back(context.ToScreen(center));
    points.push_back(context.ToScreen(EdgePoint(rect, start)));
    for (const auto& corner : corners) points.push_back(context.ToScreen(corner.second));
    points.push_back(context.ToScreen(EdgePoint(rect, start + direction * sweep)));
    list.FillPolygon(points, tint);
}

}  // namespace Qor::Platform::UI
