#pragma once
#include <vector>

#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Where a block of children sits in the free space of its group.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;

    float Horizontal() const noexcept { return left + right; }
    float Vertical() const noexcept { return top + bottom; }
};

// The base of layout groups: places the children of its node in the layout pass. The children
// laid out are the child nodes that are active, have a RectTransform and no enabled
// LayoutElement with IgnoreLayout, in sibling order. A laid-out child is anchored at the group's
// upper-left corner; positions along an axis are distances from the group's left (x) or top (y)
// edge to the child's corner. The group's own layout sizes (what it asks of its parent) are the
// totals it computes in the calculate steps.
class LayoutGroup : public UIComponent, public ILayoutElement, public ILayoutController {
public:
    const Padding& GetPadding() const noexcept { return padding; }
    void SetPadding(const Padding& value) noexcept { padding = value; }
    ChildAlignment GetChildAlignment() const noexcept { return childAlignment; }
    void SetChildAlignment(ChildAlignment value) noexcept { childAlignment = value; }

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return totalMin[0]; }
    float PreferredWidth() const override { return totalPreferred[0]; }
    float FlexibleWidth() const override { return totalFlexible[0]; }
    float MinHeight() const override { return totalMin[1]; }
    float PreferredHeight() const override { return totalPreferred[1]; }
    float FlexibleHeight() const override { return totalFlexible[1]; }

protected:
    LayoutGroup() = default;

    // The children to lay out, collected by CalculateLayoutInputHorizontal.
    const std::vector<RectTransform*>& RectChildren() const noexcept { return children; }
    // The group's own size (from its RectTransform).
    Vector2 OwnSize() const;
    // The offset of a block of `requiredSpaceWithoutPadding` along `axis` from the group's left or
    // top edge: the padding on that side plus the alignment's share of the free space.
    float GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
    // 0, 0.5 or 1 along the axis, from the child alignment.
    float GetAlignmentOnAxis(Axis axis) const;
    // Anchors `child` at the upper-left corner and puts its near edge `position` from the group's
    // left or top edge; with a size, sets its size along the axis too.
    void SetChildAlongAxis(RectTransform& child, Axis axis, float position) const;
    void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size) const;
    // Anchors `child` at the upper-left corner and sets its size, keeping its anchored position.
    void SetChildSize(RectTransform& child, Vector2 size) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, Axis axis) noexcept;

    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

private:
    static bool IgnoresLayout(const RectTransform& rect);

    std::vector<RectTransform*> children;
    float totalMin[2] = {0.0f, 0.0f};
    float totalPreferred[2] = {0.0f, 0.0f};
    float totalFlexible[2] = {0.0f, 0.0f};
};

// Children one after the other along one axis (top to bottom, or left to right), `Spacing`
// apart. With ChildControlWidth/Height the group sets the children's sizes along that axis from
// their layout sizes (growing flexible children into spare space); otherwise it keeps their sizes
// and only places them. ChildForceExpand makes every child flexible along that axis. Along the
// stacking axis a block smaller than the group is placed by the child alignment; across it each
// child is aligned on its own.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const noexcept { return spacing; }
    void SetSpacing(float value) noexcept { spacing = value; }
    bool ChildControlWidth() const noexcept { return controlSize[0]; }
    bool ChildControlHeight() const noexcept { return controlSize[1]; }
    void SetChildControlSize(bool width, bool height) noexcept {
        controlSize[0] = width;
        controlSize[1] = height;
    }
    bool ChildForceExpandWidth() const noexcept { return forceExpand[0]; }
    bool ChildForceExpandHeight() const noexcept { return forceExpand[1]; }
    void SetChildForceExpand(bool width, bool height) noexcept {
        forceExpand[0] = width;
        forceExpand[1] = height;
    }
    bool ReverseArrangement() const noexcept { return reverse; }
    void SetReverseArrangement(bool value) noexcept { reverse = value; }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool isVertical) noexcept : isVertical(isVertical) {}

private:
    void CalcAlongAxis(Axis axis);
    void SetChildrenAlongAxis(Axis axis);
    void ChildSizes(RectTransform& child, Axis axis, float& min, float& preferred,
                    float& flexible) const;

    bool isVertical;
    float spacing = 0.0f;
    bool controlSize[2] = {true, true};
    bool forceExpand[2] = {true, true};
    bool reverse = false;
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() noexcept : HorizontalOrVerticalLayoutGroup(false) {}
};

}  // namespace Qor::Platform::UI
