#pragma once
#include <string>
#include <string_view>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventoryItem.h"

namespace Qor::Items {

// One item as configuration data: an id and an amount. Its type id is its unique id. A plain
// value owned by the configuration that holds it; an inventory that receives it for an id it does
// not hold stores a copy of it as the stack.
class SerializableInventoryItem final : public IInventoryItem {
public:
    SerializableInventoryItem() = default;
    SerializableInventoryItem(std::string uniqueId, BigDouble amount)
        : uniqueId(std::move(uniqueId)), amount(amount) {}

    SerializableInventoryItem(const SerializableInventoryItem&) = default;
    SerializableInventoryItem(SerializableInventoryItem&&) noexcept = default;
    SerializableInventoryItem& operator=(const SerializableInventoryItem&) = default;
    SerializableInventoryItem& operator=(SerializableInventoryItem&&) noexcept = default;

    const std::string& UniqueId() const noexcept override { return uniqueId; }
    const std::string& TypeId() const noexcept override { return uniqueId; }
    const BigDouble& Amount() const noexcept override { return amount; }

    // The item text "id:amount", or "id" alone for the amount 1. Nothing is trimmed: ' gold:5'
    // keeps the leading space in the id, and the amount text goes unchanged to BigDouble::Parse
    // (whose errors pass through: 'gold:' fails there). ':5' is the empty id with 5.
    // Throws ArgumentException "Data string cannot be null or empty." (parameter "data") for an
    // empty text, and FormatException "Data string has too many parts separated by ':'." (with
    // the separator given) for a text with more than one separator.
    static SerializableInventoryItem Parse(std::string_view data, char amountSeperator = ':');

private:
    std::string uniqueId;
    BigDouble amount;
};

}  // namespace Qor::Items
