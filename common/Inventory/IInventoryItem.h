#pragma once
#include <string>

#include "common/BigNumbers/BigDouble.h"

namespace Qor::Items {

// One stack of a countable thing: its id, the kind of item it is (which selects how it is shown)
// and how much of it there is. Read-only: every change of an inventory stores a new item.
class IInventoryItem {
public:
    virtual ~IInventoryItem() = default;

    // The id of the stack; one stack per id in an inventory.
    virtual const std::string& UniqueId() const = 0;
    // The kind of item; the key of its presentation.
    virtual const std::string& TypeId() const = 0;
    virtual const BigDouble& Amount() const = 0;

protected:
    IInventoryItem() = default;
    IInventoryItem(const IInventoryItem&) = default;
    IInventoryItem& operator=(const IInventoryItem&) = default;
};

}  // namespace Qor::Items
