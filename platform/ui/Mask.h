#pragma once
#include "platform/ui/UIComponent.h"

namespace Qor::Platform::UI {

// A stencil mask: everything below its node is drawn only inside the shape of the node's first
// graphic (an image's rounded rectangle, see Graphic::MaskShape; the element's rectangle when
// the node has no graphic), and a graphic whose material tests NotEqual only outside it (a
// cut-out, see Material). Masks nest: inside means inside every mask above. The node's own
// graphics are not masked by it; ShowMaskGraphic false leaves the mask's graphic undrawn (its
// shape still masks).
//
// Drawing only: hit-testing is not changed (a RectMask beside it cuts hits to its rectangle).
// A nested canvas that sorts itself is not masked by the masks above it.
class Mask final : public UIComponent {
public:
    bool ShowMaskGraphic() const noexcept { return showMaskGraphic; }
    void SetShowMaskGraphic(bool value) noexcept { showMaskGraphic = value; }

private:
    bool showMaskGraphic = true;
};

}  // namespace Qor::Platform::UI
