/*
 * Resizes the element to its minimum or preferred size, one axis per layout call.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Platform::UI {

void ContentSizeFitter::SetLayoutHorizontal() { Fit(Axis::Horizontal, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(Axis::Vertical, verticalFit); }

void ContentSizeFitter::Fit(Axis axis, FitMode mode) {
    // Leaves the size on this axis untouched, so anchors or a parent can still decide it.
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rect = GetRectTransform();
    const float size = mode == FitMode::MinSize ? MinSize(rect, axis) : PreferredSize(rect, axis);
    rect.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace Qor::Platform::UI
