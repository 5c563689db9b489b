#include "common/UI/InverseMaskableImage.h"

#include <algorithm>
#include <vector>

namespace Qor::UI {

namespace {

// The copies in use, by the material they were made from. Both are held weakly: a copy lives as
// long as an image holds it, and an entry whose copy is gone is dropped. Main thread only, like
// all drawing.
struct InverseCopy {
    std::weak_ptr<const Platform::UI::Material> base;
    std::weak_ptr<const Platform::UI::Material> modified;
};

std::vector<InverseCopy>& Copies() {
    static std::vector<InverseCopy> copies;
    return copies;
}

bool SameOwner(const std::weak_ptr<const Platform::UI::Material>& a,
               const std::shared_ptr<const Platform::UI::Material>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

std::shared_ptr<const Platform::UI::Material> InverseMaskableImage::InverseMaterialOf(
    const std::shared_ptr<const Platform::UI::Material>& base) {
    std::vector<InverseCopy>& copies = Copies();
    std::erase_if(copies, [](const InverseCopy& copy) { return copy.modified.expired(); });
    for (const InverseCopy& copy : copies) {
        if (!SameOwner(copy.base, base)) continue;
        if (auto shared = copy.modified.lock()) return shared;
    }
    auto made = std::make_shared<Platform::UI::Material>(*base);
    made->SetInt(Platform::UI::Material::StencilComparison,
                 static_cast<int>(Platform::UI::CompareFunction::NotEqual));
    std::shared_ptr<const Platform::UI::Material> result = std::move(made);
    copies.push_back({base, result});
    return result;
}

const std::shared_ptr<const Platform::UI::Material>& InverseMaskableImage::GetMaterialForRendering()
    const {
    const std::shared_ptr<const Platform::UI::Material>& current = GetMaterial();
    if (!modified || base != current) {
        base = current;
        modified = InverseMaterialOf(current);
    }
    return modified;
}

}  // namespace Qor::UI
