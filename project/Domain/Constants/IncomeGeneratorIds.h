#pragma once
#include <array>
#include <string_view>

namespace Qor::Falvenor {

// Ids of the income sources.
struct IncomeGeneratorIds final {
    IncomeGeneratorIds() = delete;

    static constexpr std::string_view LemonadeStand = "LemonadeStand";

    // Every income source id, in order. A constant: the same one element on every read.
    static constexpr std::array<std::string_view, 1> All = {LemonadeStand};
};

}  // namespace Qor::Falvenor
