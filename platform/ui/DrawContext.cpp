/*
 * Maps a local rectangle to the screen and fills it. The polygon path lists the corners in order
 * around the edge, so the outline doesn't cross itself, and ignores the corner radius.
 */
#include "platform/ui/DrawContext.h"

#include <array>

namespace Qor::Platform::UI {

void DrawContext::FillRect(const LocalRect& local, const Color& color, float cornerRadius) const {
    if (toScreen.IsAxisAligned()) {
        list.FillRect(ToScreen(local), color, ScreenLength(cornerRadius));
        return;
    }
    const std::array<Vector2, 4> corners{
        toScreen.Apply({local.x, local.y}), toScreen.Apply({local.x, local.YMax()}),
        toScreen.Apply({local.XMax(), local.YMax()}), toScreen.Apply({local.XMax(), local.y})};
    list.FillPolygon(corners, color);
}

}  // namespace Qor::Platform::UI
