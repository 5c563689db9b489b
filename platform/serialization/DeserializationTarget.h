#pragma once
#include <string>

#include "platform/serialization/CodecTable.h"

namespace Qor::Platform::Serialization {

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
