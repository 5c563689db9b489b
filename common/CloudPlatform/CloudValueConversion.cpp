/*
 * Translates values in both directions between the framework's untyped holder and the cloud kit's
 * variant. ToCloudValue and ToCloudFields call each other to descend through nested lists and
 * maps, and ToAnyValue and ToObjectDictionary do the same on the way back. A round trip keeps the
 * content but not always the type: a std::int32_t 7 returns as a std::int64_t 7, and a
 * TextDictionary returns as an ObjectDictionary.
 */
#include "common/CloudPlatform/CloudValueConversion.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/TypeName.h"

namespace Qor::CloudHelpers {

using Platform::Kits::Cloud::CloudArray;
using Platform::Kits::Cloud::CloudFields;
using Platform::Kits::Cloud::CloudValue;

namespace {

// Writes to out only when the value holds an Integer, so a failed try leaves out ready for the
// next type.
template <class Integer>
bool TryInteger(const AnyValue& value, CloudValue& out) {
    if (const auto* held = value.TryGet<Integer>()) {
        out = CloudValue(static_cast<std::int64_t>(*held));
        return true;
    }
    return false;
}

}  // namespace

CloudValue ToCloudValue(const AnyValue& value) {
    if (value.IsEmpty()) return CloudValue();
    if (const auto* held = value.TryGet<CloudValue>()) return *held;
    if (const auto* held = value.TryGet<bool>()) return CloudValue(*held);
    if (const auto* held = value.TryGet<std::string>()) return CloudValue(*held);
    if (const auto* held = value.TryGet<double>()) return CloudValue(*held);
    // Widening is exact, so the float nearest 0.1 shows its own error as a double, about
    // 0.100000001.
    if (const auto* held = value.TryGet<float>()) return CloudValue(static_cast<double>(*held));
    CloudValue integer;
    // The chain stops at the first type that matches. A std::uint64_t above 2^63 - 1 comes out
    // negative: 2^64 - 1 becomes -1.
    if (TryInteger<std::int32_t>(value, integer) || TryInteger<std::int64_t>(value, integer) ||
        TryInteger<std::uint32_t>(value, integer) || TryInteger<std::int16_t>(value, integer) ||
        TryInteger<std::uint16_t>(value, integer) || TryInteger<std::int8_t>(value, integer) ||
        TryInteger<std::uint8_t>(value, integer) || TryInteger<std::uint64_t>(value, integer))
        return integer;
    if (const auto* held = value.TryGet<std::vector<AnyValue>>()) {
        CloudArray array;
        array.reserve(held->size());
        // One element of an unsupported type, however deep, throws and fails the whole conversion.
        for (const auto& element : *held) array.push_back(ToCloudValue(element));
        return CloudValue(std::move(array));
    }
    if (const auto* held = value.TryGet<Requests::ObjectDictionary>())
        return CloudValue(ToCloudFields(*held));
    if (const auto* held = value.TryGet<Requests::TextDictionary>()) {
        CloudFields fields;
        for (const auto& [key, element] : *held) fields.Set(key, ToCloudValue(element));
        return CloudValue(std::move(fields));
    }
    throw Platform::UnableToCast(value.ObjectTypeName(), Platform::TypeName<CloudValue>());
}

CloudFields ToCloudFields(const Requests::ObjectDictionary& dictionary) {
    CloudFields fields;
    for (const auto& [key, value] : dictionary) fields.Set(key.ToString(), ToCloudValue(value));
    return fields;
}

AnyValue ToAnyValue(const CloudValue& value) {
    // The alternative held picks the branch at compile time; the last branch takes the plain
    // types, which are copied as they are.
    return std::visit(
        [](const auto& held) -> AnyValue {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>) {
                return AnyValue();
            } else if constexpr (std::is_same_v<T, CloudArray>) {
                auto list = std::make_shared<std::vector<AnyValue>>();
                list->reserve(held.size());
                for (const auto& element : held) list->push_back(ToAnyValue(element));
                // Lists and maps go in as shared objects, the form in which ToCloudValue looks for
                // them.
                return AnyValue::FromReference(std::move(list));
            } else if constexpr (std::is_same_v<T, CloudFields>) {
                return AnyValue::FromReference(
                    std::make_shared<Requests::ObjectDictionary>(ToObjectDictionary(held)));
            } else {
                return AnyValue::FromValue<T>(held);
            }
        },
        value.Get());
}

Requests::ObjectDictionary ToObjectDictionary(const CloudFields& fields) {
    Requests::ObjectDictionary dictionary;
    dictionary.Reserve(fields.Count());
    for (const auto& [name, value] : fields) dictionary.Set(Key(name), ToAnyValue(value));
    return dictionary;
}

}  // namespace Qor::CloudHelpers
