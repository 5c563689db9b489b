#include "common/UI/InverseMaskableImage.h"

namespace Qor::UI {

const std::shared_ptr<const Platform::UI::Material>& InverseMaskableImage::GetMaterialForRendering()
    const {
    const std::shared_ptr<const Platform::UI::Material>& current = GetMaterial();
    if (!modified || base != current) {
        auto copy = std::make_shared<Platform::UI::Material>(*current);
        copy->SetInt(Platform::UI::Material::StencilComparison,
                     static_cast<int>(Platform::UI::CompareFunction::NotEqual));
        base = current;
        modified = std::move(copy);
    }
    return modified;
}

}  // namespace Qor::UI
