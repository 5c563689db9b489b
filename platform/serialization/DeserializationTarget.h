#pragma once
#include <string>

#include "platform/serialization/CodecTable.h"

namespace Qor::Platform::Serialization {

// A value to be filled by a read, of any encodable type. Borrowed: the value must outlive it.
class DeserializationTarget {
public:
    template <Serializable T>
    explicit DeserializationTarget(T& value) : value(&value), codec(&CodecTableOf<T>()) {}

    // From the binary layout; and from the tree form, which JsonCodec.h reads JSON through.
    void Read(BinaryReader& reader) const { codec->read(reader, value); }
    void ReadTree(TreeReader& reader) const { codec->readTree(reader, value); }
    const std::string& TypeName() const { return codec->typeName(); }

private:
    void* value;
    const CodecTable* codec;
};

}  // namespace Qor::Platform::Serialization
