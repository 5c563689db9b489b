#pragma once
#include <cstdint>
#include <string>
#include <variant>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/TypeName.h"

namespace Qor::ProcessingPipelines {

// A stat amount or value whose type is known only at run time: a 32-bit float, a signed 32-bit
// int or a BigDouble, the three types stats compute with. A 64-bit float and a 64-bit int can be
// held too, as what a caller may box by mistake (0.5 rather than 0.5f): the stats refuse them
// with their "Unsupported type" errors instead of converting them silently.
using BoxedValue = std::variant<float, std::int32_t, BigDouble, double, std::int64_t>;

// The name of the held value's type, as error messages give it ("float", "Qor.BigDouble").
inline std::string BoxedTypeName(const BoxedValue& value) {
    return std::visit(
        [](const auto& held) { return Platform::TypeName<std::decay_t<decltype(held)>>(); }, value);
}

}  // namespace Qor::ProcessingPipelines
