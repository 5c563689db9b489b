#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventoryItem.h"

namespace Qor::InventoryCrates {

// What crates of one type hold and which crates they may join.
class IInventoryCrateController {
public:
    virtual ~IInventoryCrateController() = default;
    // The type id of the crate items this controller handles.
    virtual const std::string& Id() const = 0;
    // The contents of one crate, asked anew each time a crate opens or merges.
    virtual std::vector<std::shared_ptr<const Items::IInventoryItem>> GetRewards() = 0;
    // Whether a crate of this type may join the shown crate `other`.
    virtual bool CanBeMergedInto(const IInventoryCrateController& other) const = 0;
};

}  // namespace Qor::InventoryCrates
