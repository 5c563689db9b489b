/*
 * Reads a list of configuration items by cutting the text at each item separator.
 */
#include "common/Inventory/SerializableInventoryItemCollection.h"

#include "platform/core/Exceptions.h"

namespace Qor::Items {

SerializableInventoryItemCollection SerializableInventoryItemCollection::Parse(
    std::string_view data, char amountSeperator, char itemSeperator) {
    if (data.empty())
        throw Platform::ArgumentException("Data string cannot be null or empty.", "data");
    std::vector<SerializableInventoryItem> items;
    std::size_t start = 0;
    // In 'a:1,,b:2', of size 8, the pieces start at 0, 4 and 5; the one at 4 is empty and skipped.
    // The last piece ends at 8, so start becomes 9 and the loop stops.
    while (start <= data.size()) {
        std::size_t end = data.find(itemSeperator, start);
        if (end == std::string_view::npos) end = data.size();
        if (end > start)
            items.push_back(
                SerializableInventoryItem::Parse(data.substr(start, end - start), amountSeperator));
        start = end + 1;
    }
    return SerializableInventoryItemCollection(std::move(items));
}

}  // namespace Qor::Items
