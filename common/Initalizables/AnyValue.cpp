#include "common/Initalizables/AnyValue.h"

#include "platform/core/Format.h"

namespace Qor {

const void* AnyValue::Identity() const noexcept {
    if (root == nullptr) return nullptr;
    if (box != nullptr) return box->Identity();
    return dynamic_cast<const void*>(root.get());
}

std::string AnyValue::ObjectTypeName() const {
    if (root == nullptr) return {};
    if (box != nullptr) return box->ObjectTypeName();
    return Platform::TypeNameOf(*root);
}

void AnyValue::ThrowInvalidCast(const std::string& target) const {
    throw Platform::InvalidCastException(Platform::Format(
        "Unable to cast object of type '{0}' to type '{1}'.", ObjectTypeName(), target));
}

}  // namespace Qor
