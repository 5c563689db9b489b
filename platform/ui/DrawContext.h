#pragma once
#include "platform/core/Affine2D.h"
#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/render/DrawList.h"
#include "platform/render/IFontMetrics.h"
#include "platform/ui/Detail/ScreenBounds.h"
#include "platform/ui/LocalRect.h"

namespace Qor::Platform::UI {

// What a graphic draws with: the frame's draw list (its clip and group alpha already pushed by
// the UI system), the element's rectangle in local space, and the map from local space to the
// screen. Colours are recorded as given; the group alpha is applied by the draw list.
class DrawContext {
public:
    DrawContext(Render::DrawList& list, const Affine2D& toScreen, const LocalRect& rect,
                const Render::IFontMetrics& metrics) noexcept
        : list(list), toScreen(toScreen), rect(rect), metrics(metrics) {}

    Render::DrawList& List() const noexcept { return list; }
    const LocalRect& Rect() const noexcept { return rect; }
    const Render::IFontMetrics& FontMetrics() const noexcept { return metrics; }

    // Rectangles stay rectangles on the screen: no rotation between the element and the screen
    // but whole quarter turns.
    bool IsAxisAligned() const noexcept { return toScreen.IsAxisAligned(); }
    Vector2 ToScreen(Vector2 local) const noexcept { return toScreen.Apply(local); }
    // The screen rectangle of a local one (its bounding box when rotated).
    Render::Rect ToScreen(const LocalRect& local) const {
        return Detail::ScreenBounds(toScreen, local);
    }
    // A local length on the screen (the vertical scale).
    float ScreenLength(float local) const { return local * toScreen.AxisLengthY(); }

    // A filled local rectangle: a (rounded) rectangle when axis-aligned, its four corners as a
    // polygon when turned by other than whole quarter turns.
    void FillRect(const LocalRect& local, const Color& color, float cornerRadius = 0.0f) const;

private:
    Render::DrawList& list;
    const Affine2D& toScreen;
    LocalRect rect;
    const Render::IFontMetrics& metrics;
};

}  // namespace Qor::Platform::UI
