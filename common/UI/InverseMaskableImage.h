#pragma once
#include <memory>

#include "platform/ui/Image.h"

namespace Qor::UI {

// An image drawn only where no mask has marked the screen: under a Mask it shows outside the
// mask's shape (a cut-out), elsewhere everywhere. Its material for rendering is a copy of its
// material with "_StencilComp" set to NotEqual (6), made once for each material it is given and
// reused for every frame after (not a new copy per request).
class InverseMaskableImage final : public Platform::UI::Image {
public:
    const std::shared_ptr<const Platform::UI::Material>& GetMaterialForRendering() const override;

private:
    mutable std::shared_ptr<const Platform::UI::Material> base;
    mutable std::shared_ptr<const Platform::UI::Material> modified;
};

}  // namespace Qor::UI
