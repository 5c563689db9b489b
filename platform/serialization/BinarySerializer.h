#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/serialization/Codec.h"
#include "platform/serialization/Record.h"

namespace Qor::Platform::Serialization {

// The binary object layout of one value: a record (or a shared or optional record, which may be
// absent), or any other encodable value.
template <Encodable T>
std::vector<std::uint8_t> Serialize(const T& value) {
    BinaryWriter writer(256);
    Codec<T>::Write(writer, value);
    return writer.TakeBytes();
}

// Decodes one value from the start of `bytes`; bytes after it are not looked at. Every defect of
// the bytes (an empty input included) is a SerializationException; the input is never read past
// its end.
template <Encodable T>
T Deserialize(std::span<const std::uint8_t> bytes) {
    BinaryReader reader(bytes);
    T value{};
    Codec<T>::Read(reader, value);
    return value;
}

}  // namespace Qor::Platform::Serialization
