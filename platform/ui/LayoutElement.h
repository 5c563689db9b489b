#pragma once
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// Sizes set by hand for an element's layout, with priority 1 over what its graphics and groups
// compute. Negative values (the defaults) leave a size to the others. With IgnoreLayout the
// element is left out of its parent's layout group altogether.
class LayoutElement final : public UIComponent, public ILayoutElement {
public:
    float minWidth = -1.0f;
    float preferredWidth = -1.0f;
    float flexibleWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleHeight = -1.0f;
    bool ignoreLayout = false;
    int priority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return priority; }
};

}  // namespace Qor::Platform::UI
