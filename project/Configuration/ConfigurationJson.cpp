/*
 * Reads typed values out of parsed JSON and turns each mismatch it checks for into an exception
 * that names the file and the path. A ConfigurationValue is a light view: it shares the file name,
 * owns its path and points into JSON owned elsewhere, which must outlive it. Field, OptionalField
 * and At step down to a child and extend the path, the typed readers check kind and range before
 * converting, and refusals end in Fail.
 */
#include "project/Configuration/ConfigurationJson.h"

#include <limits>

#include <cctype>
#include <cmath>
#include <exception>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Configuration {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative values, which a plain char
    // may hold for bytes above 127.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "a, b and c" (or "a, b or c").
std::string JoinNames(std::span<const std::string_view> names, std::string_view last) {
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last separator replaces the comma: for three names, i = 1 adds ", " and i = 2 adds
        // `last`. A single name gets no separator.
        if (i > 0) joined += i + 1 == names.size() ? last : ", ";
        joined += names[i];
    }
    return joined;
}

}  // namespace

void ConfigurationValue::Fail(std::string_view problem) const {
    throw Platform::FormatException(*file + ": " + (path.empty() ? "(top level)" : path) + ": " +
                                    std::string(problem));
}

std::string ConfigurationValue::Describe() const {
    if (value->is_array()) return "an array";
    if (value->is_object()) return "an object";
    // dump keeps the quotes of a text, so a message tells "5" from 5. Anything over 40 bytes is
    // cut to 37 plus three dots, 40 again.
    std::string written = value->dump();
    if (written.size() > 40) written = written.substr(0, 37) + "...";
    return written;
}

// Checks only for names that do not belong; a known field that is absent passes here and is caught
// by Field. The error carries the unknown field's own path, such as "[2].Foo".
void ConfigurationValue::ExpectObject(std::initializer_list<std::string_view> known) const {
    if (!value->is_object()) Fail("expected an object, found " + Describe());
    for (const auto& [name, field] : value->items()) {
        bool found = false;
        for (std::string_view candidate : known) found = found || candidate == name;
        if (!found) {
            const std::vector<std::string_view> names(known);
            ConfigurationValue(file, path.empty() ? name : path + "." + name, field)
                .Fail("unknown field (the fields are " + JoinNames(names, " and ") + ")");
        }
    }
}

std::optional<ConfigurationValue> ConfigurationValue::OptionalField(std::string_view name) const {
    if (!value->is_object()) Fail("expected an object, found " + Describe());
    const auto found = value->find(name);
    // Only absence gives nullopt. A field written as null is returned as a value, and the typed
    // readers then refuse its kind.
    if (found == value->end()) return std::nullopt;
    std::string fieldPath = path.empty() ? std::string(name) : path + "." + std::string(name);
    return ConfigurationValue(file, std::move(fieldPath), *found);
}

ConfigurationValue ConfigurationValue::Field(std::string_view name) const {
    if (auto field = OptionalField(name)) return *field;
    // There is no value to point at, so the object itself stands in; Fail uses only the file and
    // the path. Fail does not return, hence no return statement here.
    ConfigurationValue(file, path.empty() ? std::string(name) : path + "." + std::string(name),
                       *value)
        .Fail("missing");
}

std::size_t ConfigurationValue::ArraySize() const {
    if (!value->is_array()) Fail("expected an array, found " + Describe());
    return value->size();
}

ConfigurationValue ConfigurationValue::At(std::size_t index) const {
    // An index past the end throws the JSON library's own exception, not a FormatException, so
    // stay below ArraySize.
    return ConfigurationValue(file, path + "[" + std::to_string(index) + "]", value->at(index));
}

std::string ConfigurationValue::Text() const {
    if (!value->is_string()) Fail("expected a text, found " + Describe());
    return value->get<std::string>();
}

std::string ConfigurationValue::Id() const {
    std::string text = Text();
    if (text.empty()) Fail("expected a text that is not empty");
    return text;
}

bool ConfigurationValue::Boolean() const {
    if (!value->is_boolean()) Fail("expected true or false, found " + Describe());
    return value->get<bool>();
}

float ConfigurationValue::Float() const {
    if (!value->is_number()) Fail("expected a number, found " + Describe());
    const double number = value->get<double>();
    const auto single = static_cast<float>(number);
    // Both are checked because 1e39 is finite as a double but beyond a float's range. A tiny
    // number such as 1e-50 passes and becomes 0.
    if (!std::isfinite(number) || !std::isfinite(single))
        Fail("expected a number that fits a 32-bit float, found " + Describe());
    return single;
}

std::int32_t ConfigurationValue::Integer(std::int32_t min, std::int32_t max) const {
    const std::string range =
        "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    if (!value->is_number()) Fail("expected " + range + ", found " + Describe());
    const double number = value->get<double>();
    // A double holds every 32-bit integer exactly, so nothing is lost, and 3.0 is accepted as 3
    // while 3.5 is refused. The negated form also refuses NaN.
    if (!(number >= static_cast<double>(min) && number <= static_cast<double>(max)) ||
        std::floor(number) != number)
        Fail("expected " + range + ", found " + Describe());
    return static_cast<std::int32_t>(number);
}

std::int64_t ConfigurationValue::Integer64() const {
    if (value->is_number_integer()) {
        // The library stores non-negative integers as unsigned; one above the signed maximum would
        // wrap to a negative number in the conversion below.
        if (value->is_number_unsigned() &&
            value->get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            Fail("expected a whole number of 64 bits, found " + Describe());
        return value->get<std::int64_t>();
    }
    Fail("expected a whole number of 64 bits, found " + Describe());
}

BigDouble ConfigurationValue::Big() const {
    BigDouble number;
    if (value->is_number()) {
        // A JSON number passes through a double, so a magnitude beyond that, such as 1.5e400, has
        // to be written as a text.
        number = BigDouble(value->get<double>());
    } else if (value->is_string()) {
        try {
            number = BigDouble::Parse(value->get<std::string>());
        } catch (const std::exception&) {
            Fail("expected a number, found " + Describe());
        }
    } else {
        Fail("expected a number or a text holding one, found " + Describe());
    }
    if (BigDouble::IsNaN(number) || BigDouble::IsInfinity(number))
        Fail("expected a finite number, found " + Describe());
    return number;
}

Platform::Vector2 ConfigurationValue::Vector() const {
    ExpectObject({"x", "y"});
    return {Field("x").Float(), Field("y").Float()};
}

std::int32_t ConfigurationValue::EnumIndex(std::span<const std::string_view> names) const {
    if (value->is_string()) {
        const std::string text = value->get<std::string>();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (EqualIgnoringCase(text, names[i])) return static_cast<std::int32_t>(i);
    } else if (value->is_number()) {
        // With three names, 2 and 2.0 give index 2, while 3, -1 and 1.5 fall through to the
        // refusal. A text "2" is compared with the names only.
        const double number = value->get<double>();
        if (number >= 0 && number < static_cast<double>(names.size()) &&
            std::floor(number) == number)
            return static_cast<std::int32_t>(number);
    }
    Fail("expected " + JoinNames(names, " or ") + " (or its number, 0 to " +
         std::to_string(names.size() - 1) + "), found " + Describe());
}

}  // namespace Qor::Falvenor::Configuration
