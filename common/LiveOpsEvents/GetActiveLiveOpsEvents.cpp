/*
 * Turns the server's answer about running events into typed entries; the matching request carries
 * no fields of its own. Parse walks the list and leaves the checks to small helpers, which accept
 * several value types for one field where the server's choice of type may vary. Required, MapOf
 * and SecondsOf throw when a value does not fit, which ends the parse at that entry, while TextOf
 * finds a text for whatever it is given.
 */
#include "common/LiveOpsEvents/GetActiveLiveOpsEvents.h"

#include <cstdint>

#include "common/Initalizables/AnyValue.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::LiveOpsEvents {

namespace {

// Returns a reference into the dictionary, so the dictionary must outlive its use. The value
// itself is not examined: an empty one is passed on to the caller.
const AnyValue& Required(const Requests::ObjectDictionary& dictionary, const char* key) {
    const AnyValue* value = dictionary.Find(Key(std::string(key)));
    if (value == nullptr)
        throw Platform::KeyNotFoundException(
            Platform::Format(Platform::Culture::Invariant(),
                             "The given key '{0}' was not present in the dictionary.", key));
    return *value;
}

// The key serves only the error message; for a list element it is the key of the list.
const Requests::ObjectDictionary& MapOf(const AnyValue& value, const char* key) {
    if (const auto* map = value.TryGet<Requests::ObjectDictionary>()) return *map;
    throw Platform::InvalidCastException(Platform::Format(
        Platform::Culture::Invariant(), "The value under '{0}' is not a map.", key));
}

// The value's text form, numbers written under the invariant rules.
std::string TextOf(const AnyValue& value) {
    if (value.IsEmpty()) return {};
    if (const auto* text = value.TryGet<std::string>()) return *text;
    const Platform::Culture& invariant = Platform::Culture::Invariant();
    if (const auto* integer = value.TryGet<std::int64_t>())
        return Platform::ToString(*integer, {}, invariant);
    if (const auto* integer = value.TryGet<std::int32_t>())
        return Platform::ToString(*integer, {}, invariant);
    if (const auto* number = value.TryGet<double>())
        return Platform::ToString(*number, "R", invariant);
    if (const auto* number = value.TryGet<float>())
        return Platform::ToString(*number, "R", invariant);
    if (const auto* flag = value.TryGet<bool>()) return *flag ? "True" : "False";
    // Any other type gives its type name instead of a failure, so an id sent as a map is accepted
    // under that name.
    return value.ObjectTypeName();
}

// Numeric types are tried first and text is the fallback: "90" gives 90, while a bool becomes
// "True" and throws. A float holds each whole second only up to 16777216, about 194 days; longer
// times are rounded.
float SecondsOf(const AnyValue& value) {
    if (const auto* number = value.TryGet<double>()) return static_cast<float>(*number);
    if (const auto* number = value.TryGet<float>()) return *number;
    if (const auto* integer = value.TryGet<std::int64_t>()) return static_cast<float>(*integer);
    if (const auto* integer = value.TryGet<std::int32_t>()) return static_cast<float>(*integer);
    const std::string text = TextOf(value);
    double parsed = 0;
    if (!Platform::TryParseDouble(text, parsed))
        throw Platform::FormatException(
            Platform::Format(Platform::Culture::Invariant(),
                             "The input string '{0}' was not in a correct format.", text));
    return static_cast<float>(parsed);
}

}  // namespace

void GetActiveLiveOpsEvents::RequestData::PopulateDictionary(Requests::ObjectDictionary&) const {}

void GetActiveLiveOpsEvents::ResponseData::Parse(const Requests::ObjectDictionary& dictionary) {
    // The handler keeps one response for all its runs: each parse starts from no entries.
    activeEvents.clear();
    const AnyValue& list = Required(dictionary, "activeEvents");
    const auto* elements = list.TryGet<std::vector<AnyValue>>();
    if (elements == nullptr)
        throw Platform::InvalidCastException("The value under 'activeEvents' is not a list.");
    for (const AnyValue& element : *elements) {
        const Requests::ObjectDictionary& entry = MapOf(element, "activeEvents");
        const Requests::ObjectDictionary& active =
            MapOf(Required(entry, "activeEvent"), "activeEvent");
        // Filled apart from the list and appended after its last field is read, so a failure never
        // leaves a half-read entry behind.
        ResponseEntry read;
        read.ActiveEvent.Id = TextOf(Required(active, "id"));
        read.ActiveEvent.TypeId = TextOf(Required(active, "type"));
        // The key must be present, but its value may be of another type, which leaves Config null.
        // The entry gets a dictionary object of its own and so does not depend on the lifetime of
        // the parsed one.
        if (const auto* config = Required(entry, "config").TryGet<Requests::ObjectDictionary>())
            read.Config = std::make_shared<Requests::ObjectDictionary>(*config);
        read.SecondsLeft = SecondsOf(Required(entry, "secondsLeft"));
        activeEvents.push_back(std::move(read));
    }
}

}  // namespace Qor::LiveOpsEvents
