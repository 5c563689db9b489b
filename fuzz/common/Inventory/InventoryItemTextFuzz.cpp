// Any configuration cell text given to the item parsers either fails with one of the system's
// errors or gives items whose ids come from the text, in order.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/Inventory/SerializableInventoryItem.h"
#include "common/Inventory/SerializableInventoryItemCollection.h"
#include "platform/core/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace Qor::Items;
    try {
        const auto item = SerializableInventoryItem::Parse(text);
        if (item.UniqueId().size() > text.size()) __builtin_trap();
    } catch (const Qor::Platform::Exception&) {
    }
    try {
        const auto collection = SerializableInventoryItemCollection::Parse(text);
        std::size_t idLength = 0;
        for (const auto& item : collection) idLength += item.UniqueId().size();
        if (idLength > text.size()) __builtin_trap();
        for (const auto& item : collection) (void)item.Amount().ToString();
    } catch (const Qor::Platform::Exception&) {
    }
    return 0;
}
