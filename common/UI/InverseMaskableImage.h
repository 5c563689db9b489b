#pragma once
#include <memory>

#include "platform/ui/Image.h"

namespace Qor::UI {

// An image drawn only where no mask has marked the screen: under a Mask it shows outside the
// mask's shape (a cut-out), elsewhere everywhere. Its material for rendering is a copy of its
// material with "_StencilComp" set to NotEqual (6). There is one such copy per base material, not
// a new one per request: every inverse-maskable image drawn with the same material shares it, for
// as long as one of them uses it.
class InverseMaskableImage final : public Platform::UI::Image {
public:
    const std::shared_ptr<const Platform::UI::Material>& GetMaterialForRendering() const override;

    // The not-equal copy of `base` that inverse-maskable images share (made on first use).
    static std::shared_ptr<const Platform::UI::Material> InverseMaterialOf(
        const std::shared_ptr<const Platform::UI::Material>& base);

private:
    mutable std::shared_ptr<const Platform::UI::Material> base;
    mutable std::shared_ptr<const Platform::UI::Material> modified;
};

}  // namespace Qor::UI
