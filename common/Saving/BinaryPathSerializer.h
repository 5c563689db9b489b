#pragma once
#include <string>

#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISerializerToPath.h"
#include "platform/services/Files.h"

namespace Qor::Saving {

// Writes and reads objects in the binary object layout, whole files at a time.
//
// SerializeTo encodes the object in one pass into a buffer, then replaces the file atomically
// (a temporary file in the same folder, flushed, renamed over it): a failed or interrupted write
// leaves the previous file byte for byte as it was. DeserializeFrom reads all bytes and decodes
// one object from their start; every content defect (an empty file, a file ending inside an
// object, a bad length, count, text or date) is a SerializationException
// "Failed to deserialize <type> from '<path>': <defect>" with the defect as its inner error.
class BinaryPathSerializer final : public ISerializerToPath, public IDeserializerFromPath {
public:
    // The operating system's files.
    BinaryPathSerializer() = default;
    // Any file system, such as one that fails on purpose in tests.
    explicit BinaryPathSerializer(Platform::Services::Files files) : files(std::move(files)) {}

    void SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                           const std::string& path) override;
    bool TryDeserializeObjectFrom(
        const std::string& path,
        const Platform::Serialization::DeserializationTarget& target) override;

private:
    Platform::Services::Files files;
};

}  // namespace Qor::Saving
