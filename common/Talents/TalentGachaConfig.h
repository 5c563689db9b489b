#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"

namespace Qor::Talents {

// A weighted roll of items: paid with RollCost, or free with an advertisement once per day.
struct TalentGachaConfig {
    struct Item {
        Items::SerializableInventoryItem Reward;
        float Weight = 0;
    };

    std::string Id;
    Items::SerializableInventoryItemCollection RollCost;
    // The possible results, in configured order.
    std::vector<Item> Items;
    // The advertisement of the free roll; set in the editor, not imported.
    std::shared_ptr<ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<Ads::IRewardedAd>>>
        RewardedAdAsset;

    // The asset's current advertisement (null without an asset or value).
    std::shared_ptr<Ads::IRewardedAd> RewardedAd() const {
        if (!RewardedAdAsset || !RewardedAdAsset->HasValue()) return nullptr;
        return RewardedAdAsset->Value();
    }
};

}  // namespace Qor::Talents
