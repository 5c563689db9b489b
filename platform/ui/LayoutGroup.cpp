/*
 * Collects a node's children and stacks them along one axis, first totalling their sizes and then
 * placing them. The horizontal calculate step builds the child list that every later step reads,
 * so it must run before the others. Each axis's totals must likewise be calculated before that
 * axis is set, since the placement compares them with the group's actual size. One pair of methods
 * serves both directions, telling the stacking axis from the one across it by comparing the axis
 * with isVertical.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutUtility.h"

namespace Qor::Platform::UI {

namespace {

int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
float At(Vector2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

// Clamps as "below min gives min, else above max gives max", also when max < min.
float ClampTo(float value, float min, float max) {
    // Min is tested first because it can exceed max, a case std::clamp does not allow. With min
    // 120 and max 100, a value of 90 gives 120.
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

bool LayoutGroup::IgnoresLayout(const RectTransform& rect) {
    for (const auto& [owner, element] : rect.parts.layoutElements) {
        // The list holds interface pointers, so the cast picks out the hand-set elements. A
        // disabled one does not exclude its node, even with ignoreLayout set.
        const auto* settings = dynamic_cast<const LayoutElement*>(element);
        if (settings && owner->IsActiveAndEnabled() && settings->ignoreLayout) return true;
    }
    return false;
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
    // The list is rebuilt on each pass and holds non-owning pointers, so children added, removed
    // or deactivated since the last pass are picked up here and not in the vertical step.
    children.clear();
    const Engine::Node& node = GetNode();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Engine::Node& child = node.Child(i);
        if (!child.ActiveInHierarchy()) continue;
        RectTransform* rect = RectTransform::Find(child);
        if (rect == nullptr || IgnoresLayout(*rect)) continue;
        children.push_back(rect);
    }
}

Vector2 LayoutGroup::OwnSize() const { return GetRectTransform().Rect().Size(); }

float LayoutGroup::GetAlignmentOnAxis(Axis axis) const {
    // Relies on the enumerators running row by row, three to a row. MiddleRight is 5: 5 % 3 = 2
    // gives 1 horizontally, 5 / 3 = 1 gives 0.5 vertically. Reordering the enum would break this.
    const int alignment = static_cast<int>(childAlignment);
    return axis == Axis::Horizontal ? static_cast<float>(alignment % 3) * 0.5f
                                    : static_cast<float>(alignment / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
    const bool horizontal = axis == Axis::Horizontal;
    const float required =
        requiredSpaceWithoutPadding + (horizontal ? padding.Horizontal() : padding.Vertical());
    // In a group 200 wide with 10 of padding on both sides, a centred block of 100 leaves 80 spare
    // and starts at 10 + 40 = 50. When the block is too large the surplus is negative, so centre
    // and far alignments move the start back towards or past the near edge.
    const float surplus = At(OwnSize(), axis) - required;
    return (horizontal ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position) const {
    SetChildAlongAxis(child, axis, position, At(child.SizeDelta(), axis));
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float position,
                                    float size) const {
    child.SetLayoutAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // The anchored position locates the pivot, not the corner, and y grows upwards while layout
    // distances grow downwards. A child of size 50 with a centred pivot, placed at 10, gets x = 10
    // + 25 = 35 or y = -10 - 25 = -35.
    const Vector2 pivot = child.Pivot();
    if (axis == Axis::Horizontal)
        child.SetLayoutAxis(axis, position + size * pivot.x, size);
    else
        child.SetLayoutAxis(axis, -position - size * (1.0f - pivot.y), size);
}

void LayoutGroup::SetChildSize(RectTransform& child, Vector2 size) const {
    child.SetLayoutAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    const Vector2 position = child.AnchoredPosition();
    child.SetLayoutAxis(Axis::Horizontal, position.x, size.x);
    child.SetLayoutAxis(Axis::Vertical, position.y, size.y);
}

void LayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible,
                                        Axis axis) noexcept {
    totalMin[Index(axis)] = min;
    totalPreferred[Index(axis)] = preferred;
    totalFlexible[Index(axis)] = flexible;
}

// --- Horizontal or vertical -------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call must come first: it gathers the children that CalcAlongAxis sums.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(Axis::Horizontal);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputVertical() {
    CalcAlongAxis(Axis::Vertical);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(Axis::Horizontal);
}

void HorizontalOrVerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(Axis::Vertical); }

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, Axis axis, float& min,
                                                 float& preferred, float& flexible) const {
    const int index = Index(axis);
    // An uncontrolled child counts with its current size as both min and preferred, so it cannot
    // be squeezed.
    if (!controlSize[index]) {
        min = At(child.SizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    } else {
        min = MinSize(child, axis);
        preferred = PreferredSize(child, axis);
        flexible = FlexibleSize(child, axis);
    }
    // Applies to uncontrolled children too: their cell grows while they keep their size and are
    // aligned inside it.
    if (forceExpand[index]) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis) {
    const float combinedPadding =
        axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0.0f;
    // True when the axis is not the stacking one, such as the horizontal axis of a vertical group.
    // Sizes then combine by maximum instead of by sum.
    const bool across = isVertical != (axis == Axis::Vertical);
    const auto& rects = RectChildren();
    for (RectTransform* child : rects) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (across) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds a gap after every child, one too many. Sizes 20 and 30 with spacing 5 and
    // padding 10 reach 70, and become 65 here. Without children no gap was added, so nothing is
    // taken off.
    if (!across && !rects.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
    const int index = Index(axis);
    const float size = At(OwnSize(), axis);
    const float alignment = GetAlignmentOnAxis(axis);
    const bool across = isVertical != (axis == Axis::Vertical);
    const float combinedPadding =
        axis == Axis::Horizontal ? padding.Horizontal() : padding.Vertical();
    const auto& rects = RectChildren();
    const std::size_t count = rects.size();
    // Reversing changes only which child is visited first; positions still advance from the near
    // edge. With three children, index 0 picks the last one.
    auto childAt = [&](std::size_t i) -> RectTransform& {
        return *rects[reverse ? count - 1 - i : i];
    };

    if (across) {
        const float inner = size - combinedPadding;
        for (std::size_t i = 0; i < count; ++i) {
            RectTransform& child = childAt(i);
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            ChildSizes(child, axis, min, preferred, flexible);
            // A flexible child fills the space inside the padding; any other stops at its
            // preferred size. Neither goes below its min, even if that overflows the group.
            const float required = ClampTo(inner, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required);
            if (controlSize[index]) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                // The child keeps its size and is aligned within its cell: a child of 40 in a cell
                // of 100, centred, moves by 30.
                const float offsetInCell = (required - At(child.SizeDelta(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell);
            }
        }
        return;
    }

    const float totalMin = axis == Axis::Horizontal ? MinWidth() : MinHeight();
    const float totalPreferred = axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight();
    const float totalFlexible = axis == Axis::Horizontal ? FlexibleWidth() : FlexibleHeight();
    float position = axis == Axis::Horizontal ? padding.left : padding.top;
    float flexibleMultiplier = 0.0f;
    const float surplus = size - totalPreferred;
    // Spare space either shifts the whole block by the alignment or, if any child is flexible, is
    // shared out by weight. A surplus of 60 over weights 1 and 2 gives a multiplier of 20, so they
    // grow by 20 and 40. The padding is subtracted for GetStartOffset because that method adds it
    // again.
    if (surplus > 0.0f) {
        if (totalFlexible == 0.0f)
            position = GetStartOffset(axis, totalPreferred - combinedPadding);
        else if (totalFlexible > 0.0f)
            flexibleMultiplier = surplus / totalFlexible;
    }
    // Between the two totals all children shrink by the same fraction: with min 100, preferred 200
    // and size 150, each sits halfway between its own min and preferred. Below the total min they
    // keep their mins and overflow. Equal totals would divide by zero and leave nothing to
    // interpolate.
    float minMaxLerp = 0.0f;
    if (totalMin != totalPreferred)
        minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);

    for (std::size_t i = 0; i < count; ++i) {
        RectTransform& child = childAt(i);
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(child, axis, min, preferred, flexible);
        const float childSize =
            min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (controlSize[index]) {
            SetChildAlongAxis(child, axis, position, childSize);
        } else {
            const float offsetInCell = (childSize - At(child.SizeDelta(), axis)) * alignment;
            SetChildAlongAxis(child, axis, position + offsetInCell);
        }
        // Advances by the cell's size, not the child's, so uncontrolled children stay evenly
        // spaced in their cells.
        position += childSize + spacing;
    }
}

}  // namespace Qor::Platform::UI
