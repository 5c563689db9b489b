#pragma once
#include <string>
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventoryItem.h"

namespace Qor::Items {

// An immutable item value, copied rather than shared. Every stack an inventory makes itself is
// built with the (uniqueId, amount) form, so its type id is its unique id.
class InventoryItem final : public IInventoryItem {
public:
    InventoryItem(std::string uniqueId, std::string typeId, BigDouble amount)
        : uniqueId(std::move(uniqueId)), typeId(std::move(typeId)), amount(amount) {}
    // The type id is the unique id.
    InventoryItem(std::string uniqueId, BigDouble amount)
        : uniqueId(std::move(uniqueId)), typeId(this->uniqueId), amount(amount) {}

    InventoryItem(const InventoryItem&) = default;
    InventoryItem(InventoryItem&&) noexcept = default;
    InventoryItem& operator=(const InventoryItem&) = default;
    InventoryItem& operator=(InventoryItem&&) noexcept = default;

    const std::string& UniqueId() const override { return uniqueId; }
    const std::string& TypeId() const override { return typeId; }
    const BigDouble& Amount() const override { return amount; }

private:
    std::string uniqueId;
    std::string typeId;
    BigDouble amount;
};

}  // namespace Qor::Items
