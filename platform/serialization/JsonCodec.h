#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/serialization/DeserializationTarget.h"
#include "platform/serialization/SerializableObject.h"
#include "platform/serialization/TreeCodec.h"
#include "platform/serialization/TreeReader.h"
#include "platform/serialization/TreeWriter.h"

// The JSON form of values: their tree form (TreeCodec.h) spelt in JSON. Only the JSON serializers
// and their tests include this header; the save records and their codecs know nothing of JSON.
//
//   object, array, null, boolean, integer   the JSON value of that kind
//   double, float                           a JSON number; NaN and the infinities, which JSON
//                                           numbers cannot hold, are the texts "NaN",
//                                           "Infinity" and "-Infinity"
//   date-time with offset                   its round-trip text "2026-03-29T00:00:00.0000000+01:00"
//
// Reading: a node of the wrong kind is a SerializationException "Expected <what> in JSON, found
// <JSON kind>" ("Expected an integer in JSON, found string"); an integer outside the type's
// range is "JSON integer <n> out of range"; a date-time text that does not parse is "Invalid
// date-time <text> in JSON"; a key or element that occurs twice is "Duplicate key in JSON map" /
// "Duplicate element in JSON set".

namespace Qor::Platform::Serialization {

// JSON values keep their members in insertion order, so a record's JSON lists its members in
// declaration order.
using Json = nlohmann::ordered_json;

// Builds one JSON value from the tree calls it receives.
class JsonTreeWriter final : public TreeWriter {
public:
    void WriteNull() override;
    void WriteBool(bool value) override;
    void WriteInteger(std::int64_t value) override;
    void WriteUnsigned(std::uint64_t value) override;
    void WriteDouble(double value) override;
    void WriteText(std::string_view utf8) override;
    void WriteDateTime(const DateTimeOffset& value) override;
    void BeginObject() override;
    void WriteKey(std::string_view name) override;
    void EndObject() override;
    void BeginArray() override;
    void EndArray() override;

    // The value written; the writer is empty afterwards.
    Json Take();

private:
    Json& Place(Json value);

    Json root;
    std::vector<Json*> open;  // the objects and arrays being filled, innermost last
    std::string key;          // the name of the next member of the innermost object
};

// Reads a tree from one JSON value. Borrowed: the value must outlive the reader.
class JsonTreeReader final : public TreeReader {
public:
    explicit JsonTreeReader(const Json& json) : path{&json} {}

    bool IsNull() const override;
    bool ReadBool() override;
    std::int64_t ReadInteger(std::int64_t min, std::int64_t max) override;
    std::uint64_t ReadUnsigned(std::uint64_t max) override;
    double ReadDouble() override;
    float ReadFloat() override;
    std::string ReadText() override;
    std::optional<std::string> ReadOptionalText() override;
    DateTimeOffset ReadDateTime() override;
    std::size_t BeginObject() override;
    bool EnterMember(std::string_view name) override;
    std::string EnterMemberAt(std::size_t index) override;
    std::size_t BeginArray(ArrayShape shape) override;
    void EnterElement(std::size_t index) override;
    void Leave() override;
    [[noreturn]] void FailDuplicateKey() const override;
    [[noreturn]] void FailDuplicateElement() const override;

private:
    const Json& Current() const { return *path.back(); }
    template <class Number>
    Number ReadNumber();

    std::vector<const Json*> path;  // from the root to the current node
};

// The JSON form of one value, and back. Unknown object keys are ignored, missing ones keep the
// default. A value of the wrong kind is a SerializationException.
template <TreeEncodable T>
Json ToJson(const T& value) {
    JsonTreeWriter writer;
    TreeCodec<T>::Write(writer, value);
    return writer.Take();
}

template <TreeEncodable T>
T FromJson(const Json& json) {
    T value{};
    JsonTreeReader reader(json);
    TreeCodec<T>::Read(reader, value);
    return value;
}

// The same for an object or a target whose type is known only to it (a serializer behind an
// interface).
Json ToJson(const SerializableObject& obj);
void FromJson(const Json& json, const DeserializationTarget& target);

}  // namespace Qor::Platform::Serialization
