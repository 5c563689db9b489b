/*
 * Builds a JSON document from a sequence of tree calls, and answers the matching read calls from
 * an existing document. The writer sends each value through Place, which stores it as the root or
 * in the innermost container on a stack of pointers into the growing tree. The reader keeps a path
 * of pointers from the root to the current node: the Enter calls extend it, Leave shortens it, and
 * the other reads inspect its last node without moving.
 */
#include "platform/serialization/JsonCodec.h"

#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Serialization {

namespace {

// The library names integers and fractions alike "number", so 1.5 read as an integer reports
// "Expected an integer in JSON, found number".
[[noreturn]] void FailKind(std::string_view expected, const Json& found) {
    throw SerializationException("Expected " + std::string(expected) + " in JSON, found " +
                                 std::string(found.type_name()));
}

[[noreturn]] void FailRange(const Json& found) {
    throw SerializationException("JSON integer " + found.dump() + " out of range");
}

}  // namespace

void JsonTreeWriter::WriteNull() { Place(Json(nullptr)); }
void JsonTreeWriter::WriteBool(bool value) { Place(Json(value)); }
void JsonTreeWriter::WriteInteger(std::int64_t value) { Place(Json(value)); }
void JsonTreeWriter::WriteUnsigned(std::uint64_t value) { Place(Json(value)); }

void JsonTreeWriter::WriteDouble(double value) {
    // The library prints a non-finite number as null, so these become texts that ReadNumber turns
    // back.
    if (std::isnan(value))
        Place(Json("NaN"));
    else if (std::isinf(value))
        Place(Json(value > 0 ? "Infinity" : "-Infinity"));
    else
        Place(Json(value));
}

void JsonTreeWriter::WriteText(std::string_view utf8) { Place(Json(std::string(utf8))); }
void JsonTreeWriter::WriteDateTime(const DateTimeOffset& value) { Place(Json(value.ToString())); }

// Place returns the stored node rather than the temporary, so the pointer kept here leads to where
// later values must go.
void JsonTreeWriter::BeginObject() { open.push_back(&Place(Json::object())); }
void JsonTreeWriter::WriteKey(std::string_view name) { key.assign(name); }
void JsonTreeWriter::EndObject() { open.pop_back(); }
void JsonTreeWriter::BeginArray() { open.push_back(&Place(Json::array())); }
void JsonTreeWriter::EndArray() { open.pop_back(); }

Json JsonTreeWriter::Take() {
    // These pointers lead into root, so they are dropped before its content moves out.
    open.clear();
    return std::exchange(root, Json());
}

// A value placed in an array or object stays where it is while it is being filled: only the
// innermost open container grows.
Json& JsonTreeWriter::Place(Json value) {
    if (open.empty()) {
        root = std::move(value);
        return root;
    }
    Json& parent = *open.back();
    // The name comes from the latest WriteKey, so that call must precede each value in an object;
    // a repeated name replaces the earlier value.
    if (parent.is_object()) return parent[key] = std::move(value);
    parent.push_back(std::move(value));
    return parent.back();
}

bool JsonTreeReader::IsNull() const { return Current().is_null(); }

bool JsonTreeReader::ReadBool() {
    if (!Current().is_boolean()) FailKind("a boolean", Current());
    return Current().get<bool>();
}

std::int64_t JsonTreeReader::ReadInteger(std::int64_t min, std::int64_t max) {
    const Json& json = Current();
    // The library also counts unsigned numbers as integers, so this test comes first:
    // 18446744073709551615 fetched as signed would become -1 and could pass the range check.
    if (json.is_number_unsigned()) {
        const auto wide = json.get<std::uint64_t>();
        if (wide > static_cast<std::uint64_t>(max)) FailRange(json);
        return static_cast<std::int64_t>(wide);
    }
    if (json.is_number_integer()) {
        const auto wide = json.get<std::int64_t>();
        if (wide < min || wide > max) FailRange(json);
        return wide;
    }
    FailKind("an integer", json);
}

std::uint64_t JsonTreeReader::ReadUnsigned(std::uint64_t max) {
    const Json& json = Current();
    if (json.is_number_unsigned()) {
        const auto wide = json.get<std::uint64_t>();
        if (wide > max) FailRange(json);
        return wide;
    }
    if (json.is_number_integer()) {
        const auto wide = json.get<std::int64_t>();
        // The sign is tested before the cast, which would turn -1 into 18446744073709551615.
        if (wide < 0 || static_cast<std::uint64_t>(wide) > max) FailRange(json);
        return static_cast<std::uint64_t>(wide);
    }
    FailKind("an integer", json);
}

template <class Number>
Number JsonTreeReader::ReadNumber() {
    const Json& json = Current();
    // Integers count too, so 3 reads as 3.0; a text other than the three below, such as "1.5",
    // falls through to the failure.
    if (json.is_number()) return json.get<Number>();
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<Number>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<Number>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<Number>::infinity();
    }
    FailKind("a number", json);
}

double JsonTreeReader::ReadDouble() { return ReadNumber<double>(); }
float JsonTreeReader::ReadFloat() { return ReadNumber<float>(); }

std::string JsonTreeReader::ReadText() {
    if (!Current().is_string()) FailKind("a text", Current());
    return Current().get<std::string>();
}

std::optional<std::string> JsonTreeReader::ReadOptionalText() {
    if (Current().is_null()) return std::nullopt;
    if (!Current().is_string()) FailKind("a text or null", Current());
    return Current().get<std::string>();
}

DateTimeOffset JsonTreeReader::ReadDateTime() {
    const Json& json = Current();
    if (!json.is_string()) FailKind("a date-time text", json);
    DateTimeOffset value;
    if (!DateTimeOffset::TryParse(json.get_ref<const std::string&>(), value))
        throw SerializationException("Invalid date-time " + json.dump() + " in JSON");
    return value;
}

// The path stays at the object itself, so this call needs no matching Leave.
std::size_t JsonTreeReader::BeginObject() {
    if (!Current().is_object()) FailKind("an object", Current());
    return Current().size();
}

bool JsonTreeReader::EnterMember(std::string_view name) {
    const Json& object = Current();
    const auto found = object.find(std::string(name));
    // A missing member leaves the path unchanged, so Leave is due only after a true result.
    if (found == object.end()) return false;
    path.push_back(&*found);
    return true;
}

std::string JsonTreeReader::EnterMemberAt(std::size_t index) {
    // An ordered object is a vector of its entries, so the index reaches one directly.
    const auto& entry =
        *(Current().get_ref<const Json::object_t&>().begin() + static_cast<std::ptrdiff_t>(index));
    path.push_back(&entry.second);
    return entry.first;
}

std::size_t JsonTreeReader::BeginArray(ArrayShape shape) {
    const Json& json = Current();
    switch (shape) {
        case ArrayShape::List:
            if (!json.is_array()) FailKind("an array", json);
            break;
        case ArrayShape::Pairs:
            if (!json.is_array()) FailKind("an array of pairs", json);
            break;
        // For [["a",1]] the outer array passes as Pairs with size 1, and its element passes here
        // with size 2; ["a"] would fail.
        case ArrayShape::Pair:
            if (!json.is_array() || json.size() != 2) FailKind("a [key, value] pair", json);
            break;
    }
    return json.size();
}

// Indexing a const array is unchecked, so the index must be below the count BeginArray returned.
void JsonTreeReader::EnterElement(std::size_t index) { path.push_back(&Current()[index]); }

// Each successful Enter call needs exactly one Leave; removing the root as well would leave
// Current without a node.
void JsonTreeReader::Leave() { path.pop_back(); }

void JsonTreeReader::FailDuplicateKey() const {
    throw SerializationException("Duplicate key in JSON map");
}

void JsonTreeReader::FailDuplicateElement() const {
    throw SerializationException("Duplicate element in JSON set");
}

Json ToJson(const SerializableObject& obj) {
    JsonTreeWriter writer;
    obj.WriteTree(writer);
    return writer.Take();
}

// Fills the target's own value in place, and the reader borrows the document only for this call.
void FromJson(const Json& json, const DeserializationTarget& target) {
    JsonTreeReader reader(json);
    target.ReadTree(reader);
}

}  // namespace Qor::Platform::Serialization
