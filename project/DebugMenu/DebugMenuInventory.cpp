/*
 * Parses the amount field's current text on each call and hands the result to the inventory under
 * one source name, so an edited amount counts from the next add or remove.
 */
#include "project/DebugMenu/DebugMenuInventory.h"

#if QOR_DEBUG_MENU
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::DebugControls {

DebugMenuInventory::DebugMenuInventory(std::shared_ptr<Items::IInventory> inventory)
    : inventory(std::move(inventory)) {
    // The parameter has been moved from, so the check must use this->.
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
}

void DebugMenuInventory::AddItem(const std::string& itemId) {
    const BigDouble parsed = BigDouble::Parse(amount);
    inventory->Add(itemId, parsed, Source);
}

bool DebugMenuInventory::RemoveItem(const std::string& itemId) {
    const BigDouble parsed = BigDouble::Parse(amount);
    return inventory->TryRemove(Items::InventoryItem(itemId, parsed), Source);
}

}  // namespace Qor::Falvenor::DebugControls
#endif
