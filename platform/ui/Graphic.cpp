/*
 * Builds the default mask from the element's whole rectangle. The upright form has square corners;
 * the polygon form walks the corners around the edge, so its sides don't cross.
 */
#include "platform/ui/Graphic.h"

namespace Qor::Platform::UI {

Render::DrawShape Graphic::MaskShape(const DrawContext& context) const {
    const LocalRect& rect = context.Rect();
    if (context.IsAxisAligned()) return Render::FilledRect{context.ToScreen(rect), 0.0f};
    return Render::FilledPolygon{{context.ToScreen(Vector2{rect.x, rect.y}),
                                  context.ToScreen(Vector2{rect.x, rect.YMax()}),
                                  context.ToScreen(Vector2{rect.XMax(), rect.YMax()}),
                                  context.ToScreen(Vector2{rect.XMax(), rect.y})}};
}

}  // namespace Qor::Platform::UI
