/*
 * Resolves a type descriptor to its names and its assignability; without a descriptor the name is
 * empty and the answer false.
 */
#include "common/Initalizables/Type.h"

namespace Qor {

const std::string& Type::FullName() const {
    // Static, because the returned reference must outlive the call.
    static const std::string none;
    return descriptor ? descriptor->fullName() : none;
}

std::string Type::Name() const { return ShortTypeName(FullName()); }

bool Type::IsAssignableTo(Type target) const noexcept {
    if (descriptor == nullptr || target.descriptor == nullptr) return false;
    if (*this == target) return true;
    void* none = nullptr;
    return Platform::UpcastPointer(*descriptor->info, *target.descriptor->info, none);
}

std::string ShortTypeName(const std::string& dottedName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < dottedName.size(); ++i) {
        const char c = dottedName[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (c == '.' && depth == 0) {
            // In "Qor.A<Qor.B>" the dot at 3 sets start to 4; the later dot is passed over at
            // depth 1.
            start = i + 1;
        }
    }
    return dottedName.substr(start);
}

}  // namespace Qor
