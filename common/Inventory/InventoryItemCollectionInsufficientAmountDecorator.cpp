/*
 * Puts an affordability test in front of the decorated inventory's single removal and turns a
 * failed test into an overlay text. The test and the removal both go to the decorated object,
 * which holds the stacks and publishes the events.
 */
#include "common/Inventory/InventoryItemCollectionInsufficientAmountDecorator.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Items {

InventoryItemCollectionInsufficientAmountDecorator::
    InventoryItemCollectionInsufficientAmountDecorator(
        std::shared_ptr<IInventory> decorated,
        std::shared_ptr<OverlayText::IOverlayTextController> overlayTextController,
        std::shared_ptr<IInventoryItemPresentationProvider> inventoryItemPresentationProvider,
        std::string format)
    : decorated(std::move(decorated)),
      overlayTextController(std::move(overlayTextController)),
      inventoryItemPresentationProvider(std::move(inventoryItemPresentationProvider)),
      format(std::move(format)) {
    // The checks go through `this->` because the parameters of the same names have been moved from
    // and are null by now.
    if (!this->decorated) throw Platform::ArgumentNullException("decorated");
    if (!this->overlayTextController)
        throw Platform::ArgumentNullException("overlayTextController");
    if (!this->inventoryItemPresentationProvider)
        throw Platform::ArgumentNullException("inventoryItemPresentationProvider");
}

bool InventoryItemCollectionInsufficientAmountDecorator::TryRemove(const IInventoryItem& item,
                                                                   std::string_view sink) {
    if (decorated->CanAfford(item)) return decorated->TryRemove(item, sink);
    // The stack is tested by unique id, but its wording is looked up by type id. A failed lookup
    // throws before a text is added.
    const InventoryItemPresentationConfig& config =
        inventoryItemPresentationProvider->GetConfig(item.TypeId());
    overlayTextController->Add(Platform::Format(format, config.Plural()));
    return false;
}

}  // namespace Qor::Items
