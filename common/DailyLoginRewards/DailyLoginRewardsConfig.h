#pragma once
#include <vector>

#include "common/Inventory/SerializableInventoryItemCollection.h"

namespace Qor::DailyLoginRewards {

// The rewards of the daily login cycle, one entry per day, in order. The cycle is seven days
// long whatever the list holds: it needs at least seven entries, and entries past the seventh are
// never given.
struct DailyLoginRewardsConfig {
    std::vector<Items::SerializableInventoryItemCollection> Rewards;
};

}  // namespace Qor::DailyLoginRewards
