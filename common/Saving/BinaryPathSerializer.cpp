/*
 * Moves objects between memory and binary files, with the encoding left to the object and the
 * target, and file access to `files`.
 */
#include "common/Saving/BinaryPathSerializer.h"

#include "platform/core/Exceptions.h"
#include "platform/serialization/BinaryReader.h"
#include "platform/serialization/BinaryWriter.h"

namespace Qor::Saving {

using Platform::SerializationException;
using Platform::Serialization::BinaryReader;
using Platform::Serialization::BinaryWriter;

void BinaryPathSerializer::SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                                             const std::string& path) {
    BinaryWriter writer(4096);
    obj.Write(writer);
    // Encoding is finished by now, so an object that fails to encode never touches the existing
    // file.
    files.WriteAllBytesAtomic(path, writer.Bytes());
}

bool BinaryPathSerializer::TryDeserializeObjectFrom(
    const std::string& path, const Platform::Serialization::DeserializationTarget& target) {
    const std::optional<std::vector<std::uint8_t>> bytes = files.TryReadAllBytes(path);
    // Returns before the target is used, which keeps it untouched when there is no file.
    if (!bytes) return false;
    try {
        BinaryReader reader(*bytes);
        target.Read(reader);
    } catch (const SerializationException& defect) {
        // Adds the type and path to the message. File-system errors arise outside the try and pass
        // unchanged.
        throw SerializationException("Failed to deserialize " + target.TypeName() + " from '" +
                                         path + "': " + defect.Message(),
                                     std::current_exception());
    }
    return true;
}

}  // namespace Qor::Saving
