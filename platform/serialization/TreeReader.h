#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/DateTimeOffset.h"

namespace Qor::Platform::Serialization {

// Hands out a value held as a tree (objects of named members, arrays and scalars) to
// TreeCodec<T> (TreeCodec.h), which reads it into a typed value; a format implements it
// (JsonTreeReader).
//
// A reader is a cursor on one node, the current one. The Read calls and Begin calls look at the
// current node without moving; the Enter calls make a child current and Leave makes its parent
// current again. Every defect (a node of the wrong kind, a number out of range, a duplicate
// entry) is a SerializationException whose text the format words, naming what was expected.
class TreeReader {
public:
    // The arrays a value can be held in, each with its own expectation.
    enum class ArrayShape {
        List,   // the elements of a list or set
        Pairs,  // the entries of a map whose keys are not texts, each a Pair
        Pair,   // one such entry: exactly two elements, the key then the value
    };

    virtual ~TreeReader() = default;

    virtual bool IsNull() const = 0;
    virtual bool ReadBool() = 0;
    // An integer from `min` to `max`.
    virtual std::int64_t ReadInteger(std::int64_t min, std::int64_t max) = 0;
    // A non-negative integer up to `max`.
    virtual std::uint64_t ReadUnsigned(std::uint64_t max) = 0;
    virtual double ReadDouble() = 0;
    // Rounded once, straight from the stored number, never through a double.
    virtual float ReadFloat() = 0;
    virtual std::string ReadText() = 0;
    // Null gives no text.
    virtual std::optional<std::string> ReadOptionalText() = 0;
    virtual DateTimeOffset ReadDateTime() = 0;

    // The current node as an object: its number of members.
    virtual std::size_t BeginObject() = 0;
    // Makes the current object's member `name` current; false, and nothing entered, when the
    // object has none.
    virtual bool EnterMember(std::string_view name) = 0;
    // Makes the current object's member at `index` (in the object's order) current; gives its
    // name.
    virtual std::string EnterMemberAt(std::size_t index) = 0;

    // The current node as an array of the given shape: its number of elements.
    virtual std::size_t BeginArray(ArrayShape shape) = 0;
    // Makes the current array's element at `index` current.
    virtual void EnterElement(std::size_t index) = 0;

    // Makes the parent of the current node current again.
    virtual void Leave() = 0;

    [[noreturn]] virtual void FailDuplicateKey() const = 0;
    [[noreturn]] virtual void FailDuplicateElement() const = 0;
};

}  // namespace Qor::Platform::Serialization
