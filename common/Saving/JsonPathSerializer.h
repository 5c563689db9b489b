#pragma once
#include <string>

#include "common/Saving/IDeserializerFromPath.h"
#include "common/Saving/ISerializerToPath.h"
#include "platform/services/Files.h"

namespace Qor::Saving {

// Writes and reads objects as JSON text (UTF-8): a record is an object whose keys are its member
// names in declaration order. The file is replaced atomically, like BinaryPathSerializer's.
// Reading: a missing file is FileNotFoundException; a text that is not JSON is
// SerializationException "The file '<path>' does not hold valid JSON"; JSON that does not fit the
// type is SerializationException "Failed to deserialize <type> from '<path>': <defect>".
class JsonPathSerializer final : public ISerializerToPath, public IDeserializerFromPath {
public:
    JsonPathSerializer() = default;
    explicit JsonPathSerializer(Platform::Services::Files files) : files(std::move(files)) {}

    void SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                           const std::string& path) override;
    bool TryDeserializeObjectFrom(
        const std::string& path,
        const Platform::Serialization::DeserializationTarget& target) override;

private:
    Platform::Services::Files files;
};

}  // namespace Qor::Saving
