#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/InAppPurchases/ConsumableInAppPurchaseReactiveAsset.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/ui/Sprite.h"

namespace Qor::BattlePass {

// One battle pass: its reward tracks, the cumulative progress that reaches each level, and the
// repeatable reward earned beyond the last level.
//
// Levels: level 0 is the starting level, with requirement 0 and an empty reward on every track;
// levels 1 .. n-1 are the claimable ones. Entry l of a track's RewardsPerLevel is its reward at
// level l, so every track has one collection per level.
struct BattlePassConfig {
    struct BattlePassTrackConfig {
        std::vector<Items::SerializableInventoryItemCollection> RewardsPerLevel;
        bool IsUnlockedByDefault = false;
        // The consumable store product that unlocks the track (none for a free track).
        std::shared_ptr<InAppPurchases::ConsumableInAppPurchaseReactiveAsset> Purchase;
    };

    // Also the id of the pass's schedule, its save record and its controller's binding.
    std::string Id;
    std::string Title;
    Platform::UI::Sprite Icon;
    std::vector<BattlePassTrackConfig> Tracks;
    std::vector<std::int32_t> RequiredProgressPerLevel;
    Items::SerializableInventoryItemCollection RepeatableRewards;
    // Progress beyond the last level's requirement that earns one repeatable reward.
    std::int32_t RepeatableRewardsRequiredProgress = 0;

    // Raises Platform::Exception with the first rule that fails, in this order:
    //   "BattlePassConfig: tracks is null or empty";
    //   "BattlePassConfig: track {0} has different number of rewards than the first track";
    //   "BattlePassConfig: required progress per level has different length than the number of
    //    rewards";
    //   "BattlePassConfig: level {0} has required progress less than or equal to the previous
    //    level" (requirements strictly increase from level 0, which may hold 0 but not less).
    // The repeatable reward is not checked.
    void Validate() const;
};

}  // namespace Qor::BattlePass
