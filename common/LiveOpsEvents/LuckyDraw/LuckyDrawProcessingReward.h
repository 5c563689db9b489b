#pragma once
#include <memory>

#include "common/Inventory/IInventoryItem.h"

namespace Qor::LuckyDraw {

// One reward item on its way through a draw's rewards pipeline.
struct LuckyDrawProcessingReward {
    std::shared_ptr<const Items::IInventoryItem> Item;
    // Whether the item's slot had been won when the rewards were read.
    bool IsClaimed = false;
};

}  // namespace Qor::LuckyDraw
