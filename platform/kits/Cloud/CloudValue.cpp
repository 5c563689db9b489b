/*
 * Holds document data as an ordered list of named values and converts it to and from JSON text.
 * Writing and reading both walk the value tree recursively, since a list or map may hold further
 * lists and maps. On the way in, parser errors and unexpected shapes become
 * SerializationException, while the typed accessors report a wrong kind with InvalidCastException.
 */
#include "platform/kits/Cloud/CloudValue.h"

#include <nlohmann/json.hpp>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Kits::Cloud {

namespace {

using Json = nlohmann::ordered_json;

// The accessors end with this call and no return after it; [[noreturn]] tells the compiler that
// their end is never reached.
[[noreturn]] void WrongKind(const char* wanted) {
    throw InvalidCastException(std::string("The cloud value is not ") + wanted + ".");
}

// Declared ahead because the object and value conversions call each other.
Json ToJsonValue(const CloudValue& value);

Json ToJsonObject(const CloudFields& fields) {
    Json object = Json::object();
    for (const auto& [name, value] : fields) object[name] = ToJsonValue(value);
    return object;
}

Json ToJsonValue(const CloudValue& value) {
    return std::visit(
        [](const auto& held) -> Json {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return Json(nullptr);
            } else if constexpr (std::is_same_v<T, CloudArray>) {
                Json array = Json::array();
                for (const auto& element : held) array.push_back(ToJsonValue(element));
                return array;
            } else if constexpr (std::is_same_v<T, CloudFields>) {
                return ToJsonObject(held);
            } else {
                // A flag, integer, float or text maps straight to the JSON type of its own, so
                // integer 1 is written as 1 and float 1.0 as 1.0, and the two read back as
                // different kinds.
                return Json(held);
            }
        },
        value.Get());
}

CloudValue FromJsonValue(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return CloudValue();
        case Json::value_t::boolean:
            return CloudValue(json.get<bool>());
        case Json::value_t::number_integer:
            return CloudValue(json.get<std::int64_t>());
        // The parser gives non-negative integers this type and negative ones the signed type, so 5
        // arrives here and -5 in the case above. Both end up as the one integer kind of
        // CloudValue.
        case Json::value_t::number_unsigned:
            return CloudValue(static_cast<std::int64_t>(json.get<std::uint64_t>()));
        case Json::value_t::number_float:
            return CloudValue(json.get<double>());
        case Json::value_t::string:
            return CloudValue(json.get<std::string>());
        case Json::value_t::array: {
            CloudArray array;
            array.reserve(json.size());
            for (const auto& element : json) array.push_back(FromJsonValue(element));
            return CloudValue(std::move(array));
        }
        case Json::value_t::object: {
            CloudFields fields;
            for (const auto& [name, element] : json.items())
                fields.Set(name, FromJsonValue(element));
            return CloudValue(std::move(fields));
        }
        default:
            throw SerializationException("Unexpected JSON value in a cloud document");
    }
}

Json Parse(std::string_view text) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& error) {
        // Rethrown as the platform's own exception so that callers need not know the JSON library;
        // the parser's message, which describes the error, is kept.
        throw SerializationException(std::string("Invalid cloud document JSON: ") + error.what());
    }
}

}  // namespace

CloudFields::CloudFields() = default;
CloudFields::CloudFields(const CloudFields& other) = default;
CloudFields::CloudFields(CloudFields&& other) noexcept = default;
CloudFields& CloudFields::operator=(const CloudFields& other) = default;
CloudFields& CloudFields::operator=(CloudFields&& other) noexcept = default;
CloudFields::~CloudFields() = default;

void CloudFields::Clear() { entries.clear(); }
std::size_t CloudFields::Count() const noexcept { return entries.size(); }
bool CloudFields::Empty() const noexcept { return entries.empty(); }
CloudFields::const_iterator CloudFields::begin() const { return entries.begin(); }
CloudFields::const_iterator CloudFields::end() const { return entries.end(); }
// Compares the entries as a sequence, so order counts: {a: 1, b: 2} and {b: 2, a: 1} are not
// equal.
bool operator==(const CloudFields& a, const CloudFields& b) { return a.entries == b.entries; }

// Goes through Set so that names stay unique: {a: 1}, {b: 2}, {a: 3} gives a = 3 followed by b =
// 2.
CloudFields::CloudFields(std::initializer_list<Entry> list) {
    for (const auto& entry : list) Set(entry.first, entry.second);
}

// A linear search, as the entries are kept in insertion order with no index. The pointer leads
// into the vector, so adding or erasing a field can invalidate it.
const CloudValue* CloudFields::Find(std::string_view name) const {
    for (const auto& entry : entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

CloudValue* CloudFields::Find(std::string_view name) {
    for (auto& entry : entries)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

void CloudFields::Set(std::string name, CloudValue value) {
    // Replacing in place keeps the field's position, and with it the order in the JSON text. A new
    // name goes to the end.
    if (auto* held = Find(name)) {
        *held = std::move(value);
        return;
    }
    entries.emplace_back(std::move(name), std::move(value));
}

bool CloudFields::Erase(std::string_view name) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->first == name) {
            // The later entries move up by one, so the remaining order holds. Erasing invalidates
            // the iterator, and the immediate return ensures it is not used again.
            entries.erase(it);
            return true;
        }
    }
    return false;
}

bool CloudValue::AsBool() const {
    if (const auto* held = std::get_if<bool>(&storage)) return *held;
    WrongKind("a flag");
}

// Strict on purpose of kind: a float is refused even when it is whole, so 2.0 throws here while
// integer 2 passes AsDouble.
std::int64_t CloudValue::AsInteger() const {
    if (const auto* held = std::get_if<std::int64_t>(&storage)) return *held;
    WrongKind("an integer");
}

double CloudValue::AsDouble() const {
    if (const auto* held = std::get_if<double>(&storage)) return *held;
    // Integers beyond 2^53 in size may be rounded, as a double cannot hold each of them exactly.
    if (const auto* held = std::get_if<std::int64_t>(&storage)) return static_cast<double>(*held);
    WrongKind("a number");
}

// The reference points into this value, as those of AsArray and AsMap do, so it must not outlive
// the value or be used after it is reassigned.
const std::string& CloudValue::AsText() const {
    if (const auto* held = std::get_if<std::string>(&storage)) return *held;
    WrongKind("a text");
}

const CloudArray& CloudValue::AsArray() const {
    if (const auto* held = std::get_if<CloudArray>(&storage)) return *held;
    WrongKind("a list");
}

const CloudFields& CloudValue::AsMap() const {
    if (const auto* held = std::get_if<CloudFields>(&storage)) return *held;
    WrongKind("a map");
}

std::string ToJson(const CloudFields& fields) { return ToJsonObject(fields).dump(); }

std::string ToJson(const CloudValue& value) { return ToJsonValue(value).dump(); }

CloudFields FieldsFromJson(std::string_view json) {
    auto parsed = Parse(json);
    // Checked before the conversion so that a text such as "[1]" fails with SerializationException
    // and not with the InvalidCastException of AsMap.
    if (!parsed.is_object()) throw SerializationException("A cloud document must be a JSON object");
    // AsMap refers into a temporary here; returning by value copies the fields before that
    // temporary is destroyed.
    return FromJsonValue(parsed).AsMap();
}

// Unlike FieldsFromJson this takes a root of any JSON kind, so "5" or "null" is accepted.
CloudValue ValueFromJson(std::string_view json) { return FromJsonValue(Parse(json)); }

}  // namespace Qor::Platform::Kits::Cloud
