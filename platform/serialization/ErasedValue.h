#pragma once
#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"
#include "platform/serialization/Codec.h"
#include "platform/serialization/Record.h"

namespace Qor::Platform::Serialization {

// How to write and read one type, reached without knowing the type: what lets a serializer
// behind an interface take objects of any encodable type.
struct CodecTable {
    void (*write)(BinaryWriter& writer, const void* value);
    void (*read)(BinaryReader& reader, void* value);
    Json (*toJson)(const void* value);
    void (*fromJson)(const Json& json, void* value);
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

template <Encodable T>
const CodecTable& CodecTableOf() {
    static constexpr CodecTable table{
        [](BinaryWriter& writer, const void* value) {
            Codec<T>::Write(writer, *static_cast<const T*>(value));
        },
        [](BinaryReader& reader, void* value) { Codec<T>::Read(reader, *static_cast<T*>(value)); },
        [](const void* value) { return Codec<T>::ToJson(*static_cast<const T*>(value)); },
        [](const Json& json, void* value) { Codec<T>::FromJson(json, *static_cast<T*>(value)); },
        &Detail::ValueTypeName<T>,
    };
    return table;
}

// An object to be written, of any encodable type, kept alive for as long as the handle lives.
//
// Identity: a shared record is the same object as another handle to the same record (reference
// identity, whatever its contents); a value given by copy is boxed, and two boxed values are the
// same object when they have the same type and compare equal (never, for types without ==).
class SerializableObject {
public:
    // A shared record: written as that record (never absent; a null pointer is refused with
    // NullReferenceException, since there is no object to write).
    template <Record R>
    static SerializableObject From(std::shared_ptr<R> record) {
        if (!record) throw NullReferenceException();
        SerializableObject object;
        object.identity = record.get();
        object.type = &typeid(R);
        object.codec = &CodecTableOf<R>();
        object.holder = std::move(record);
        return object;
    }

    // Any other value: boxed by copy.
    template <Encodable T>
    requires(!std::is_pointer_v<T>) static SerializableObject From(const T& value) {
        SerializableObject object;
        auto box = std::make_shared<const T>(value);
        object.identity = box.get();
        object.type = &typeid(T);
        object.codec = &CodecTableOf<T>();
        if constexpr (std::equality_comparable<T>) {
            object.equals = [](const void* a, const void* b) {
                return *static_cast<const T*>(a) == *static_cast<const T*>(b);
            };
        }
        object.holder = std::move(box);
        return object;
    }

    void Write(BinaryWriter& writer) const { codec->write(writer, identity); }
    Json ToJson() const { return codec->toJson(identity); }
    const std::string& TypeName() const { return codec->typeName(); }

    bool SameObject(const SerializableObject& other) const {
        if (identity == other.identity) return true;
        if (*type != *other.type || !equals) return false;
        return equals(identity, other.identity);
    }

private:
    SerializableObject() = default;

    std::shared_ptr<const void> holder;
    const void* identity = nullptr;
    const std::type_info* type = nullptr;
    const CodecTable* codec = nullptr;
    bool (*equals)(const void*, const void*) = nullptr;
};

// A value to be filled by a read, of any encodable type. Borrowed: the value must outlive it.
class DeserializationTarget {
public:
    template <Encodable T>
    explicit DeserializationTarget(T& value) : value(&value), codec(&CodecTableOf<T>()) {}

    void Read(BinaryReader& reader) const { codec->read(reader, value); }
    void FromJson(const Json& json) const { codec->fromJson(json, value); }
    const std::string& TypeName() const { return codec->typeName(); }

private:
    void* value;
    const CodecTable* codec;
};

}  // namespace Qor::Platform::Serialization
