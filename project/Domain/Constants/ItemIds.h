#pragma once
#include <string_view>

namespace Qor::Falvenor {

// Inventory item ids and inventory keys. Compared as exact, case-sensitive text.
struct ItemIds final {
    ItemIds() = delete;

    // Keys that open gear chests.
    static constexpr std::string_view GearChestKeys = "gear-chest-keys";
    // The energy amount as the inventory shows it.
    static constexpr std::string_view Energy = "energy";
    // The start of every item id that grants timed infinite energy.
    static constexpr std::string_view InfiniteEnergyPrefix = "infinite-energy-";

    struct Currencies final {
        Currencies() = delete;
        // The battle's currency: loot, instant income, generated and idle income.
        static constexpr std::string_view SoftCurrency = "soft-currency";
        // The currency sold in the shop's packs.
        static constexpr std::string_view HardCurrency = "hard-currency";
    };

    struct Inventories final {
        Inventories() = delete;
        // Container key of the separate inventory the match scene binds.
        static constexpr std::string_view MatchInventory = "match-inventory";
    };

    struct Match final {
        Match() = delete;
        // The single item of the match inventory.
        static constexpr std::string_view MatchCurrency = "match-currency";
    };
};

}  // namespace Qor::Falvenor
