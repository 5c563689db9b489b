#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/ui/Sprite.h"

namespace Qor::LuckyDraw {

// One slot of a lucky draw's board.
struct LuckyDrawItemConfig {
    enum class Rarity : std::int32_t { Rare = 0, Epic = 1, Legendary = 2 };

    Items::SerializableInventoryItemCollection Rewards;
    float Weight = 0.0f;
    Rarity ItemRarity = Rarity::Rare;
};

// One lucky draw: its board of slots and the rising price of its spins. `Id` is also the id of
// the draw's schedule and the sink of its payments.
struct LuckyDrawConfig {
    std::string Id;
    std::string Title;
    Platform::UI::Sprite Icon;
    // The item id of the reward the page shows as the main prize.
    std::string MainRewardItemId;
    // The board's slots in order.
    std::vector<LuckyDrawItemConfig> Items;
    // The price of the first, second, ... spin of a cycle; the last entry applies to every later
    // spin. A draw needs at least one entry.
    std::vector<Qor::Items::SerializableInventoryItemCollection> CostPerSpin;
};

// The configured lucky draws, in order.
struct LuckyDrawConfigCollection {
    std::vector<LuckyDrawConfig> Configs;

    std::vector<LuckyDrawConfig>::const_iterator begin() const noexcept { return Configs.begin(); }
    std::vector<LuckyDrawConfig>::const_iterator end() const noexcept { return Configs.end(); }
};

}  // namespace Qor::LuckyDraw
