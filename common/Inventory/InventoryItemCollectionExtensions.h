#pragma once
#include <string_view>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/InventoryItemRange.h"

namespace Qor::Items::InventoryItemCollectionExtensions {

// The sum of the amounts of every entry whose unique id is `uniqueId` (0 when none is).
template <InventoryItemRange R>
BigDouble GetTotalAmount(const R& items, std::string_view uniqueId) {
    BigDouble total = BigDouble::Zero;
    for (const auto& entry : items) {
        const IInventoryItem& item = ItemOf(entry);
        if (item.UniqueId() == uniqueId) total += item.Amount();
    }
    return total;
}

// GetTotalAmount of the list, or 0 when there is no list.
template <InventoryItemRange R>
BigDouble GetTotalAmount(const R* items, std::string_view uniqueId) {
    return items == nullptr ? BigDouble::Zero : GetTotalAmount(*items, uniqueId);
}

}  // namespace Qor::Items::InventoryItemCollectionExtensions
