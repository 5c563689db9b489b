#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Qor::Platform::Kits::Cloud {

class CloudValue;

// A list of values, as a document field or a function's data holds it.
using CloudArray = std::vector<CloudValue>;

// The fields of a document or a map value: names with values, in the order they were first set.
// Setting a name that is there replaces its value in place.
class CloudFields {
public:
    using Entry = std::pair<std::string, CloudValue>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // The special members are defined where CloudValue is complete (every compiler then sees
    // the list of entries only with a complete value type).
    CloudFields();
    CloudFields(std::initializer_list<Entry> entries);
    CloudFields(const CloudFields& other);
    CloudFields(CloudFields&& other) noexcept;
    CloudFields& operator=(const CloudFields& other);
    CloudFields& operator=(CloudFields&& other) noexcept;
    ~CloudFields();

    // The value under `name`, or null when there is none.
    const CloudValue* Find(std::string_view name) const;
    CloudValue* Find(std::string_view name);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    void Set(std::string name, CloudValue value);
    bool Erase(std::string_view name);
    void Clear();

    std::size_t Count() const noexcept;
    bool Empty() const noexcept;
    const_iterator begin() const;
    const_iterator end() const;

    friend bool operator==(const CloudFields& a, const CloudFields& b);

private:
    std::vector<Entry> entries;
};

// One value of the cloud kit's documents and remote functions: null, a flag, a 64-bit integer, a
// 64-bit float, a text, a list or a map. Integers and floats stay apart (1 and 1.0 differ), as
// they do in the stored JSON.
class CloudValue {
public:
    using Storage = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string,
                                 CloudArray, CloudFields>;

    CloudValue() : storage(nullptr) {}
    CloudValue(std::nullptr_t) : storage(nullptr) {}
    CloudValue(bool value) : storage(value) {}
    CloudValue(int value) : storage(std::int64_t{value}) {}
    CloudValue(std::int64_t value) : storage(value) {}
    CloudValue(double value) : storage(value) {}
    CloudValue(const char* value) : storage(std::string(value)) {}
    CloudValue(std::string value) : storage(std::move(value)) {}
    CloudValue(std::string_view value) : storage(std::string(value)) {}
    CloudValue(CloudArray value) : storage(std::move(value)) {}
    CloudValue(CloudFields value) : storage(std::move(value)) {}

    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(storage); }
    bool IsBool() const { return std::holds_alternative<bool>(storage); }
    bool IsInteger() const { return std::holds_alternative<std::int64_t>(storage); }
    bool IsDouble() const { return std::holds_alternative<double>(storage); }
    bool IsText() const { return std::holds_alternative<std::string>(storage); }
    bool IsArray() const { return std::holds_alternative<CloudArray>(storage); }
    bool IsMap() const { return std::holds_alternative<CloudFields>(storage); }

    // Each accessor throws InvalidCastException when the value is of another kind.
    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsDouble() const;  // an integer converts
    const std::string& AsText() const;
    const CloudArray& AsArray() const;
    const CloudFields& AsMap() const;

    const Storage& Get() const noexcept { return storage; }

    friend bool operator==(const CloudValue& a, const CloudValue& b) {
        return a.storage == b.storage;
    }

private:
    Storage storage;
};

// The JSON text of a map (insertion order kept) and back; the stored form of documents. A text
// that is not a JSON object is a SerializationException.
std::string ToJson(const CloudFields& fields);
CloudFields FieldsFromJson(std::string_view json);
std::string ToJson(const CloudValue& value);
CloudValue ValueFromJson(std::string_view json);

}  // namespace Qor::Platform::Kits::Cloud
