#pragma once
#include <concepts>
#include <memory>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventoryItem.h"
#include "platform/core/Exceptions.h"
#include "platform/core/OrderedMap.h"

namespace Qor::Items {

// An entry of an item list: an item value (an InventoryItem, a SerializableInventoryItem, ...) or
// a std::shared_ptr to one.
template <class E>
concept InventoryItemValue = std::derived_from<std::remove_cvref_t<E>, IInventoryItem>;

template <class E>
concept InventoryItemPointer = requires {
    typename std::remove_cvref_t<E>::element_type;
    requires std::same_as<std::remove_cvref_t<E>,
                          std::shared_ptr<typename std::remove_cvref_t<E>::element_type>>;
    requires std::derived_from<std::remove_cv_t<typename std::remove_cvref_t<E>::element_type>,
                               IInventoryItem>;
};

template <class E>
concept InventoryItemEntry = InventoryItemValue<E> || InventoryItemPointer<E>;

// A list of items, walked in order, possibly more than once: any forward range whose entries are
// items or shared items (std::vector<InventoryItem>, SerializableInventoryItemCollection,
// std::vector<std::shared_ptr<const IInventoryItem>>, ...).
template <class R>
concept InventoryItemRange =
    std::ranges::forward_range<const R> && InventoryItemEntry<std::ranges::range_value_t<const R>>;

// The item an entry stands for. A null shared item is an ArgumentNullException "item".
template <InventoryItemEntry E>
const IInventoryItem& ItemOf(const E& entry) {
    if constexpr (InventoryItemValue<E>) {
        return entry;
    } else {
        if (!entry) throw Platform::ArgumentNullException("item");
        return *entry;
    }
}

// The entry as a shared item: a shared entry as it is, an item value as a new copy of its own
// class.
template <InventoryItemEntry E>
std::shared_ptr<const IInventoryItem> SharedItemOf(const E& entry) {
    if constexpr (InventoryItemValue<E>) {
        return std::make_shared<const std::remove_cvref_t<E>>(entry);
    } else {
        return entry;
    }
}

// The amounts of a list summed per unique id, the ids in the order of their first entry.
template <InventoryItemRange R>
std::vector<std::pair<std::string, BigDouble>> TotalAmountsPerId(const R& items) {
    Platform::OrderedMap<std::string, BigDouble> totals;
    for (const auto& entry : items) {
        const IInventoryItem& item = ItemOf(entry);
        if (BigDouble* total = totals.Find(item.UniqueId()))
            *total += item.Amount();
        else
            totals.Add(item.UniqueId(), item.Amount());
    }
    std::vector<std::pair<std::string, BigDouble>> result;
    result.reserve(totals.Count());
    for (const auto& [id, total] : totals) result.emplace_back(id, total);
    return result;
}

}  // namespace Qor::Items
