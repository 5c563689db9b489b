/*
 * Gives the match a currency inventory of its own that starts empty. RunInternal does all the work
 * before it returns an already completed task, so whoever awaits the run finds the inventory
 * bound. Both services are fetched before anything is built, so a lookup that fails leaves no
 * binding behind.
 */
#include "project/Bootstrapping/BootstrapMatchInternal.h"

#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemCollectionInsufficientAmountDecorator.h"
#include "common/Inventory/Presentation/IInventoryItemPresentationProvider.h"
#include "common/OverlayText/IOverlayTextController.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::Bootstrapping {

Platform::Tasks::Task<void> BootstrapMatchInternal::RunInternal(
    Platform::Tasks::CancellationToken) {
    InstallMatchInventory();
    return Platform::Tasks::CompletedTask();
}

void BootstrapMatchInternal::InstallMatchInventory() {
    auto overlayTextController = Get<OverlayText::IOverlayTextController>();
    auto presentationProvider = Get<Items::IInventoryItemPresentationProvider>();
    auto matchInventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>(std::string(ItemIds::Match::MatchCurrency),
                                                         BigDouble(0))});
    // The id keeps this inventory apart from an IInventory bound without one, which other steps
    // fetch as the player's. The moves leave the decorator as the holder of the three objects.
    Bind<Items::IInventory>(
        std::make_shared<Items::InventoryItemCollectionInsufficientAmountDecorator>(
            std::move(matchInventory), std::move(overlayTextController),
            std::move(presentationProvider), "Not enough {0}"),
        ItemIds::Inventories::MatchInventory);
}

}  // namespace Qor::Falvenor::Bootstrapping
