#pragma once
#include <string_view>

namespace Qor::Falvenor {

// Names of the rewarded-advertisement placements. Compared as exact, case-sensitive text.
struct AdIds final {
    AdIds() = delete;

    static constexpr std::string_view InstantIncome = "InstantIncome";
    static constexpr std::string_view IncomeBuff = "IncomeBuff";
    static constexpr std::string_view DoubleIdleIncome = "DoubleIdleIncome";
    static constexpr std::string_view RandomShopReroll = "RandomShopReroll";
    // The energy offer's free refill (only where the energy system runs).
    static constexpr std::string_view EnergyRefill = "EnergyRefill";
};

}  // namespace Qor::Falvenor
