#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/SerializableInventoryItemCollection.h"

namespace Qor::RandomShop {

// One random shop: the offers it draws from, how many it shows and the prices of a redraw. `Id`
// is also the id of the shop's live-ops event and of its save record. Read only at run time; the
// configuration asset fills it at edit time.
struct RandomShopConfig {
    // One candidate offer. An offer that is both free and advertised is claimed as a free one;
    // Cost is read only for offers that are neither.
    struct Item {
        std::string Id;
        Items::SerializableInventoryItemCollection Rewards;
        Items::SerializableInventoryItemCollection Cost;
        bool IsFree = false;
        bool RequiresAdWatch = false;
        // Claims each time the offer is drawn.
        std::int32_t PurchasableAmount = 0;
        // Always shown in the first draw of an event cycle, outside the weighted draw.
        bool IsGuaranteed = false;
        float Weight = 0.0f;
    };

    std::string Id;
    // The number of offers a draw fills up to.
    std::int32_t ItemAmount = 0;
    // Advertisement redraws allowed in one event cycle.
    std::int32_t MaxAdRerolls = 0;
    Items::SerializableInventoryItemCollection RerollCost;
    // The candidate offers in configured order; each offer is one object for the shop's life.
    std::vector<std::shared_ptr<const Item>> Items;
};

}  // namespace Qor::RandomShop
