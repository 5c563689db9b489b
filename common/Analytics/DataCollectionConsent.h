#pragma once
#include <memory>
#include <string_view>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Analytics {

// Whether the player's consent lets data leave the device now: a read-only observable boolean,
// bound in the start-up container under DataCollectionAllowedKey. The attribution adapter and
// the crash log send nothing while it is false.
using DataCollectionAllowed = Platform::Rx::IReadOnlyReactiveProperty<bool>;
inline constexpr std::string_view DataCollectionAllowedKey = "DataCollectionAllowed";

}  // namespace Qor::Analytics
