#pragma once
#include <memory>

#include "common/Inventory/IInventory.h"
#include "common/InventoryCrates/IInventoryCrateController.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/Observable.h"

namespace Qor::InventoryCrates {

// An inventory in which crates are never stored: an added crate opens into claimable rewards,
// which reach the decorated inventory when they are claimed.
class ICrateInventoryDecorator : public Items::IInventory {
public:
    // The rewards of the shown crate, merged crates included.
    virtual Platform::Rx::IReadOnlyReactiveCollection<Items::IReadOnlyInventory::ItemPointer>&
    ClaimableRewards() = 0;
    // Adds the claimable rewards to the decorated inventory with the shown crate's faucet, then
    // opens the next queued crate, if any.
    virtual void ClaimRewards() = 0;
    // A crate became the shown crate.
    virtual Platform::Rx::Observable<std::shared_ptr<IInventoryCrateController>>
    OnCrateOpened() = 0;
    // A crate joined the shown crate.
    virtual Platform::Rx::Observable<std::shared_ptr<IInventoryCrateController>>
    OnCrateMerged() = 0;
};

}  // namespace Qor::InventoryCrates
