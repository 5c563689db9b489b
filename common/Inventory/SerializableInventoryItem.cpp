/*
 * Reads one configuration item from text by splitting it into an id and an amount.
 */
#include "common/Inventory/SerializableInventoryItem.h"

#include "platform/core/Exceptions.h"

namespace Qor::Items {

SerializableInventoryItem SerializableInventoryItem::Parse(std::string_view data,
                                                           char amountSeperator) {
    if (data.empty())
        throw Platform::ArgumentException("Data string cannot be null or empty.", "data");
    const std::size_t separator = data.find(amountSeperator);
    if (separator == std::string_view::npos)
        return SerializableInventoryItem(std::string(data), BigDouble::One);
    // Searching on from the first separator rejects 'gold:5:1' here, before BigDouble::Parse could
    // receive '5:1'.
    if (data.find(amountSeperator, separator + 1) != std::string_view::npos)
        throw Platform::FormatException(
            std::string("Data string has too many parts separated by '") + amountSeperator + "'.");
    // For 'gold:5' the separator is at 4, giving the id 'gold' and the amount text '5'.
    return SerializableInventoryItem(std::string(data.substr(0, separator)),
                                     BigDouble::Parse(data.substr(separator + 1)));
}

}  // namespace Qor::Items
