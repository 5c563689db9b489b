#pragma once
#include <memory>
#include <string>

#include "common/Inventory/IInventoryItem.h"

namespace Qor::Items {

// One change of an inventory as its add and remove streams deliver it. On the add stream `item`
// is the item as it was passed in and `faucetOrSink` the faucet; on the remove stream `item` is
// the stack that remains and `faucetOrSink` the sink. An empty text stands for "none given".
struct InventoryItemEvent {
    std::shared_ptr<const IInventoryItem> item;
    std::string faucetOrSink;
};

}  // namespace Qor::Items
