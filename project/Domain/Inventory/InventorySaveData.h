#pragma once
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/Saving/BigDoubleSaveForm.h"
#include "platform/core/OrderedMap.h"
#include "platform/serialization/Record.h"

namespace Qor::Falvenor::Inventory {

// The saved amounts of the inventory's items, by item id, in the order the items were first
// tracked. One member: the map, each amount as 16 raw bytes (mantissa then exponent, no header).
// A new record and an absent stored map hold an empty map. Entries are never removed: an item
// spent to 0 stays with amount 0.
struct InventorySaveData {
    Platform::OrderedMap<std::string, BigDouble> ItemAmountsPerUniqueId;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(InventorySaveData, ItemAmountsPerUniqueId));
    }
};

}  // namespace Qor::Falvenor::Inventory
