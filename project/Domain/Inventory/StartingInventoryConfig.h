#pragma once
#include "common/Inventory/SerializableInventoryItemCollection.h"

namespace Qor::Grubbletin::Inventory {

// The items a new player receives. The start-up adds them to the player's inventory, with no
// source text, only while the saved session count is 0 (the first launch). The items themselves
// are data of the configuration asset that holds this record.
struct StartingInventoryConfig {
    Items::SerializableInventoryItemCollection StartingInventory;
};

}  // namespace Qor::Grubbletin::Inventory
