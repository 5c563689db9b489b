/*
 * Turns the false that means a missing file into an exception; errors thrown by the read pass
 * through unchanged.
 */
#include "common/Saving/IDeserializerFromPath.h"

#include "platform/core/Exceptions.h"

namespace Qor::Saving {

void IDeserializerFromPath::DeserializeObjectFrom(
    const std::string& path, const Platform::Serialization::DeserializationTarget& target) {
    if (!TryDeserializeObjectFrom(path, target)) throw Platform::FileNotFoundException(path);
}

}  // namespace Qor::Saving
