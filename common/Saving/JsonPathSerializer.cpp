/*
 * Converts objects to and from JSON text, separating text that cannot be parsed from JSON that
 * does not fit the type.
 */
#include "common/Saving/JsonPathSerializer.h"

#include "platform/core/Exceptions.h"
#include "platform/serialization/JsonCodec.h"

namespace Qor::Saving {

using Platform::SerializationException;
using Platform::Serialization::Json;

void JsonPathSerializer::SerializeObjectTo(const Platform::Serialization::SerializableObject& obj,
                                           const std::string& path) {
    // The whole text is built before the file is written, so a failed conversion leaves the old
    // file alone. dump() without arguments writes compact JSON on one line.
    files.WriteAllTextAtomic(path, Platform::Serialization::ToJson(obj).dump());
}

bool JsonPathSerializer::TryDeserializeObjectFrom(
    const std::string& path, const Platform::Serialization::DeserializationTarget& target) {
    const std::optional<std::string> text = files.TryReadAllText(path);
    if (!text) return false;
    // With exceptions off, a syntax error gives a discarded value instead of a throw. Empty text
    // is discarded too, while the text null is valid JSON and goes on to FromJson.
    const Json json = Json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded())
        throw SerializationException("The file '" + path + "' does not hold valid JSON");
    try {
        Platform::Serialization::FromJson(json, target);
    } catch (const SerializationException& defect) {
        throw SerializationException("Failed to deserialize " + target.TypeName() + " from '" +
                                         path + "': " + defect.Message(),
                                     std::current_exception());
    } catch (const nlohmann::json::exception& defect) {
        // The JSON library's own exceptions are not SerializationException, so they are converted
        // here to give callers one error type.
        throw SerializationException(
            "Failed to deserialize " + target.TypeName() + " from '" + path + "': " + defect.what(),
            std::current_exception());
    }
    return true;
}

}  // namespace Qor::Saving
