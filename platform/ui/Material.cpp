/*
 * Stores integer properties in a flat list searched linearly by name, and provides the shared
 * default material.
 */
#include "platform/ui/Material.h"

#include <algorithm>

namespace Qor::Platform::UI {

const std::shared_ptr<const Material>& Material::Default() {
    // Created on the first call and then shared by every caller; the language makes this
    // initialisation thread-safe.
    static const std::shared_ptr<const Material> material =
        std::make_shared<const Material>("Default UI Material");
    return material;
}

bool Material::HasProperty(std::string_view property) const {
    return std::any_of(properties.begin(), properties.end(),
                       [property](const auto& entry) { return entry.first == property; });
}

int Material::GetInt(std::string_view property) const {
    for (const auto& [key, value] : properties)
        if (key == property) return value;
    // A stored 0 looks the same as a missing property; HasProperty tells them apart.
    return 0;
}

void Material::SetInt(std::string_view property, int value) {
    // Overwriting in place keeps each name unique, so lookups can stop at the first match.
    for (auto& [key, stored] : properties) {
        if (key == property) {
            stored = value;
            return;
        }
    }
    properties.emplace_back(std::string(property), value);
}

}  // namespace Qor::Platform::UI
