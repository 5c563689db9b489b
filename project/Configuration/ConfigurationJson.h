#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Vector2.h"

namespace Qor::Falvenor::Configuration {

// One value of a configuration file, with where it stands: the file and the path to it
// ("[2].stats[0].Value"). Every refusal is a FormatException "<file>: <path>: <problem>" (the path
// of the file's top level is "(top level)"), so a malformed asset names its file and its field.
//
// Readers check the kind and the range of what they read and never guess: a missing field, a
// field the record does not have, a text where a number belongs, a fraction where a whole number
// belongs and a number that is not finite are all refused.
class ConfigurationValue {
public:
    using Json = nlohmann::ordered_json;

    // The whole file's value. `file` is the name errors show.
    ConfigurationValue(std::shared_ptr<const std::string> file, const Json& value)
        : file(std::move(file)), value(&value) {}

    const std::string& File() const noexcept { return *file; }
    const std::string& Path() const noexcept { return path; }
    const Json& Raw() const noexcept { return *value; }
    bool IsNull() const noexcept { return value->is_null(); }

    // Refuses with "<file>: <path>: <problem>".
    [[noreturn]] void Fail(std::string_view problem) const;

    // An object whose fields are all among `known`: "unknown field" otherwise, naming the field.
    void ExpectObject(std::initializer_list<std::string_view> known) const;
    // The field of an object (ExpectObject first); "missing" when it is absent.
    ConfigurationValue Field(std::string_view name) const;
    // The field, or none when it is absent.
    std::optional<ConfigurationValue> OptionalField(std::string_view name) const;

    // The entries of an array, in order.
    std::size_t ArraySize() const;
    ConfigurationValue At(std::size_t index) const;
    template <class F>
    void ForEach(F visit) const {
        const std::size_t count = ArraySize();
        for (std::size_t i = 0; i < count; ++i) visit(At(i), i);
    }

    std::string Text() const;
    // A text that is not empty.
    std::string Id() const;
    bool Boolean() const;
    // A finite number that fits a 32-bit float.
    float Float() const;
    // A whole number within [min, max].
    std::int32_t Integer(std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                         std::int32_t max = std::numeric_limits<std::int32_t>::max()) const;
    // A whole number of 64 bits (written as a JSON integer).
    std::int64_t Integer64() const;
    // A finite BigDouble: a number, or a text in BigDouble's form ("1.5e400").
    BigDouble Big() const;
    // An object {"x": number, "y": number}.
    Platform::Vector2 Vector() const;
    // One of `names` (compared without regard to case), or its index as a number; gives the index.
    std::int32_t EnumIndex(std::span<const std::string_view> names) const;

private:
    ConfigurationValue(std::shared_ptr<const std::string> file, std::string path, const Json& value)
        : file(std::move(file)), path(std::move(path)), value(&value) {}

    // How a value looks in a message: scalars as written, arrays and objects by their kind.
    std::string Describe() const;

    std::shared_ptr<const std::string> file;
    std::string path;
    const Json* value;
};

}  // namespace Qor::Falvenor::Configuration
