#pragma once

namespace Qor::Platform::UI {

// The sizes an element asks of the layout groups and size fitters around it. A negative value
// means "no opinion" (other layout elements on the node, or the defaults, decide). Among the
// enabled layout elements on one node, the highest priority with an opinion wins a value; equal
// priorities give the largest. Defaults: min 0, preferred = min, flexible 0.
//
// The layout pass calls CalculateLayoutInputHorizontal on every element, children before their
// parents, then sets the horizontal layout, then the same for the vertical axis (so a height may
// depend on the width just set).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;

    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}

    virtual float MinWidth() const { return -1.0f; }
    virtual float PreferredWidth() const { return -1.0f; }
    virtual float FlexibleWidth() const { return -1.0f; }
    virtual float MinHeight() const { return -1.0f; }
    virtual float PreferredHeight() const { return -1.0f; }
    virtual float FlexibleHeight() const { return -1.0f; }
    virtual int LayoutPriority() const { return 0; }

protected:
    ILayoutElement() = default;
};

// Something that sets rectangles in the layout pass: a layout group places its children, a size
// fitter sizes its own element. Parents are set before their children.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // True for controllers that size their own element (set before those placing children).
    virtual bool ControlsOwnSize() const { return false; }

protected:
    ILayoutController() = default;
};

}  // namespace Qor::Platform::UI
