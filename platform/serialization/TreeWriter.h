#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/DateTimeOffset.h"

namespace Qor::Platform::Serialization {

// Receives a value as a tree: objects of named members, arrays and scalars, the shape that text
// formats such as JSON give it. TreeCodec<T> (TreeCodec.h) walks a value into it; a format
// implements it (JsonTreeWriter) and decides how each node is spelt (a non-finite number, a
// date-time).
//
// Calls come in document order: a value is one scalar call or a Begin..End pair; inside an
// object every member is WriteKey followed by its value. A writer may throw for a value its
// format cannot hold; the tree is then abandoned.
class TreeWriter {
public:
    virtual ~TreeWriter() = default;

    virtual void WriteNull() = 0;
    virtual void WriteBool(bool value) = 0;
    virtual void WriteInteger(std::int64_t value) = 0;
    virtual void WriteUnsigned(std::uint64_t value) = 0;
    // Any double, NaN and the infinities included.
    virtual void WriteDouble(double value) = 0;
    virtual void WriteText(std::string_view utf8) = 0;
    virtual void WriteDateTime(const DateTimeOffset& value) = 0;

    virtual void BeginObject() = 0;
    // Names the member whose value comes next.
    virtual void WriteKey(std::string_view name) = 0;
    virtual void EndObject() = 0;

    virtual void BeginArray() = 0;
    virtual void EndArray() = 0;
};

}  // namespace Qor::Platform::Serialization
