#pragma once
#include <string_view>
#include <vector>

#include "common/Inventory/SerializableInventoryItem.h"

namespace Qor::Items {

// A list of configuration items in stored order; enumerating it yields the same entries in the
// same order. Entries that name one id twice stay two entries: totals per id are formed where the
// items are used (added to, afforded from or removed from an inventory).
class SerializableInventoryItemCollection final {
public:
    SerializableInventoryItemCollection() = default;
    explicit SerializableInventoryItemCollection(std::vector<SerializableInventoryItem> items)
        : items(std::move(items)) {}

    const std::vector<SerializableInventoryItem>& Items() const noexcept { return items; }
    std::vector<SerializableInventoryItem>::const_iterator begin() const noexcept {
        return items.begin();
    }
    std::vector<SerializableInventoryItem>::const_iterator end() const noexcept {
        return items.end();
    }

    // The list text 'soft-currency:100,gear-chest-keys:2': split at every item separator, empty
    // entries dropped (',' alone gives an empty collection; an entry of spaces is kept and read),
    // each entry read by SerializableInventoryItem::Parse in text order. Any failing entry fails
    // the whole parse with that entry's error. Throws ArgumentException "Data string cannot be
    // null or empty." (parameter "data") for an empty text.
    static SerializableInventoryItemCollection Parse(std::string_view data,
                                                     char amountSeperator = ':',
                                                     char itemSeperator = ',');

private:
    std::vector<SerializableInventoryItem> items;
};

}  // namespace Qor::Items
