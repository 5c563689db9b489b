#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/ui/Sprite.h"

namespace Qor::LiveOpsEvents::LuckyWheel {

// One lucky wheel: its segments, the price of a paid spin and the spins each cycle of its
// schedule gives for free and for watching an advertisement. `Id` is also the id of the wheel's
// schedule.
struct LuckyWheelConfig {
    // One segment of the wheel.
    struct Reward {
        Items::SerializableInventoryItemCollection RewardItems;
        float Weight = 0.0f;
        // Marks the segment for the wheel's presentation; the spins ignore it.
        bool IsHighlighted = false;
    };

    std::string Id;
    // The segments in wheel order.
    std::vector<Reward> Rewards;
    Items::SerializableInventoryItem CostPerSpin;
    // The placement of the ad spins; none for a wheel without them.
    std::shared_ptr<Ads::IRewardedAd> RewardedAd;
    Platform::UI::Sprite Icon;
    std::string Title;
    std::int32_t AdSpinAmount = 0;
    std::int32_t FreeSpinAmount = 0;
};

}  // namespace Qor::LiveOpsEvents::LuckyWheel
