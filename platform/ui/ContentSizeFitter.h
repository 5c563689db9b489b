#pragma once
#include "platform/ui/Axis.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

enum class FitMode { Unconstrained, MinSize, PreferredSize };

// Sizes its own element, in the layout pass, to the minimum or preferred size its node's layout
// elements ask for (a layout group's totals, a label's text), along each axis that is not
// Unconstrained. A scroll list's content uses it to grow with its entries.
class ContentSizeFitter final : public UIComponent, public ILayoutController {
public:
    FitMode HorizontalFit() const noexcept { return horizontalFit; }
    void SetHorizontalFit(FitMode value) noexcept { horizontalFit = value; }
    FitMode VerticalFit() const noexcept { return verticalFit; }
    void SetVerticalFit(FitMode value) noexcept { verticalFit = value; }

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool ControlsOwnSize() const override { return true; }

private:
    void Fit(Axis axis, FitMode mode);

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Qor::Platform::UI
