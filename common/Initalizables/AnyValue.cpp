/*
 * Identity and type name come from the box when there is one, otherwise from the root object.
 */
#include "common/Initalizables/AnyValue.h"

#include "platform/core/Exceptions.h"

namespace Qor {

const void* AnyValue::Identity() const noexcept {
    if (root == nullptr) return nullptr;
    if (box != nullptr) return box->Identity();
    // Gives the address of the most derived object, so the result does not depend on which base is
    // held.
    return dynamic_cast<const void*>(root.get());
}

std::string AnyValue::ObjectTypeName() const {
    if (root == nullptr) return {};
    if (box != nullptr) return box->ObjectTypeName();
    return Platform::TypeNameOf(*root);
}

void AnyValue::ThrowInvalidCast(const std::string& target) const {
    throw Platform::UnableToCast(ObjectTypeName(), target);
}

}  // namespace Qor
