/*
 * Gives the saving tests a small record whose listed members become JSON, where an empty optional
 * is written as null.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/serialization/Record.h"

namespace Qor::Tests::Saving {

struct Progress {
    std::int32_t Level = 0;
    std::optional<std::string> Name;
    static constexpr auto SerializedMembers() {
        namespace S = Qor::Platform::Serialization;
        return S::Members(QOR_MEMBER(Progress, Level), QOR_MEMBER(Progress, Name));
    }
};

}  // namespace Qor::Tests::Saving
