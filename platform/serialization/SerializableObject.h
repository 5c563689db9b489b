#pragma once
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Exceptions.h"
#include "platform/serialization/CodecTable.h"

namespace Qor::Platform::Serialization {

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
    template <Serializable T>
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

    // The binary layout; and the tree form, which JsonCodec.h turns into JSON.
    void Write(BinaryWriter& writer) const { codec->write(writer, identity); }
    void WriteTree(TreeWriter& writer) const { codec->writeTree(writer, identity); }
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

}  // namespace Qor::Platform::Serialization
