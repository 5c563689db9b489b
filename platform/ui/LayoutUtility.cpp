/*
 * Reduces the sizes asked for by all layout elements on a node to one value per property and axis,
 * which layout groups use to size their children.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// The highest priority wins and ties go to the larger value. Given 120 at priority 0 and 80 and 90
// at priority 1, the result is 90.
float LayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const,
                     float fallback) {
    float value = fallback;
    int priority = INT_MIN;
    for (const auto& [owner, element] : rect.parts.layoutElements) {
        if (!owner->IsActiveAndEnabled()) continue;
        const float candidate = (element->*property)();
        // Negative values mean no opinion and are skipped before their priority counts; written
        // this way, the test also rejects NaN.
        if (!(candidate >= 0.0f)) continue;
        const int candidatePriority = element->LayoutPriority();
        if (candidatePriority > priority) {
            value = candidate;
            priority = candidatePriority;
        } else if (candidatePriority == priority && candidate > value) {
            value = candidate;
        }
    }
    return value;
}

float MinSize(const RectTransform& rect, Axis axis) {
    return LayoutProperty(
        rect, axis == Axis::Horizontal ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight,
        0.0f);
}

float PreferredSize(const RectTransform& rect, Axis axis) {
    const float preferred =
        LayoutProperty(rect,
                       axis == Axis::Horizontal ? &ILayoutElement::PreferredWidth
                                                : &ILayoutElement::PreferredHeight,
                       0.0f);
    // The two values may come from different elements, so a min of 80 raises a preferred size of
    // 50 to 80.
    return std::max(MinSize(rect, axis), preferred);
}

float FlexibleSize(const RectTransform& rect, Axis axis) {
    return LayoutProperty(
        rect,
        axis == Axis::Horizontal ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight,
        0.0f);
}

}  // namespace Qor::Platform::UI
