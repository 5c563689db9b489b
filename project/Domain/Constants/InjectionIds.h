#pragma once
#include <string_view>

namespace Qor::Falvenor {

// Container keys of values bound by text.
struct InjectionIds final {
    InjectionIds() = delete;

    // The key under which the start-up binds the game's own user id text.
    static constexpr std::string_view SDKUserId = "SDKUserId";
    // The key of the inventory that also reaches the energy system (its "energy" item is the
    // energy), for what grants or spends energy like any other item.
    static constexpr std::string_view EnergyInventory = "Energy";
};

}  // namespace Qor::Falvenor
