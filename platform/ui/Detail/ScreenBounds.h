#pragma once
#include <cmath>

#include "platform/core/Affine2D.h"
#include "platform/core/Vector2.h"
#include "platform/render/Rect.h"
#include "platform/ui/LocalRect.h"

namespace Qor::Platform::UI::Detail {

// The screen rectangle covering `rect` once `toScreen` maps it: exact while the map keeps
// rectangles rectangles (Affine2D::IsAxisAligned), the bounding box of the four corners otherwise.
inline Render::Rect ScreenBounds(const Affine2D& toScreen, const LocalRect& rect) {
    const Vector2 p0 = toScreen.Apply({rect.x, rect.y});
    const Vector2 p1 = toScreen.Apply({rect.XMax(), rect.YMax()});
    if (toScreen.IsAxisAligned()) {
        return Render::Rect::FromEdges(std::fmin(p0.x, p1.x), std::fmin(p0.y, p1.y),
                                       std::fmax(p0.x, p1.x), std::fmax(p0.y, p1.y));
    }
    const Vector2 p2 = toScreen.Apply({rect.XMax(), rect.y});
    const Vector2 p3 = toScreen.Apply({rect.x, rect.YMax()});
    return Render::Rect::FromEdges(std::fmin(std::fmin(p0.x, p1.x), std::fmin(p2.x, p3.x)),
                                   std::fmin(std::fmin(p0.y, p1.y), std::fmin(p2.y, p3.y)),
                                   std::fmax(std::fmax(p0.x, p1.x), std::fmax(p2.x, p3.x)),
                                   std::fmax(std::fmax(p0.y, p1.y), std::fmax(p2.y, p3.y)));
}

}  // namespace Qor::Platform::UI::Detail
