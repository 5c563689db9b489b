#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/core/TypeName.h"
#include "platform/serialization/Codec.h"
#include "platform/serialization/Record.h"
#include "platform/serialization/TreeCodec.h"

namespace Qor::Platform::Serialization {

// How to write and read one type, reached without knowing the type: what lets a serializer
// behind an interface take objects of any encodable type, in the binary layout or, through the
// tree form, in a text format such as JSON.
struct CodecTable {
    void (*write)(BinaryWriter& writer, const void* value);
    void (*read)(BinaryReader& reader, void* value);
    void (*writeTree)(TreeWriter& writer, const void* value);
    void (*readTree)(TreeReader& reader, void* value);
    const std::string& (*typeName)();
};

namespace Detail {

// The name messages give a value's type: a shared or optional record is named by its record.
template <class T>
struct NamedType {
    using Type = T;
};
template <class R>
struct NamedType<std::shared_ptr<R>> {
    using Type = R;
};
template <Record R>
struct NamedType<std::optional<R>> {
    using Type = R;
};

template <class T>
const std::string& ValueTypeName() {
    return TypeName<typename NamedType<T>::Type>();
}

}  // namespace Detail

template <class T>
concept Serializable = Encodable<T> && TreeEncodable<T>;

template <Serializable T>
const CodecTable& CodecTableOf() {
    static constexpr CodecTable table{
        [](BinaryWriter& writer, const void* value) {
            Codec<T>::Write(writer, *static_cast<const T*>(value));
        },
        [](BinaryReader& reader, void* value) { Codec<T>::Read(reader, *static_cast<T*>(value)); },
        [](TreeWriter& writer, const void* value) {
            TreeCodec<T>::Write(writer, *static_cast<const T*>(value));
        },
        [](TreeReader& reader, void* value) {
            TreeCodec<T>::Read(reader, *static_cast<T*>(value));
        },
        &Detail::ValueTypeName<T>,
    };
    return table;
}

}  // namespace Qor::Platform::Serialization
