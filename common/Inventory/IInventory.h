#pragma once
#include <iterator>
#include <memory>
#include <ranges>
#include <string>
#include <string_view>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IReadOnlyInventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Inventory/InventoryItemRange.h"

namespace Qor::Items {

// An inventory that can be changed: items are added with a faucet and removed with a sink, free
// texts that name where an amount comes from or goes to (empty for none). The inventory never
// interprets them; it hands them on with its add and remove events.
//
// As in IReadOnlyInventory, the non-virtual operations are shared by every implementation; an
// implementation that overrides Add or TryRemove brings the other forms back with
// `using IInventory::Add;` and `using IInventory::TryRemove;`.
class IInventory : public IReadOnlyInventory {
public:
    // Adds the item's amount to the stack of its id; a null item is an ArgumentNullException
    // "item".
    virtual void Add(ItemPointer item, std::string_view faucet) = 0;

    // Add(item, faucet) with a shared copy of the item value.
    template <InventoryItemValue E>
    void Add(const E& item, std::string_view faucet = {}) {
        Add(SharedItemOf(item), faucet);
    }

    // Add(entry, faucet) for each entry, in order.
    template <InventoryItemRange R>
    void Add(const R& items, std::string_view faucet = {}) {
        for (const auto& entry : items) Add(SharedItemOf(entry), faucet);
    }

    // Add(item, faucet) with a new InventoryItem(uniqueId, amount).
    void Add(std::string uniqueId, const BigDouble& amount, std::string_view faucet = {}) {
        Add(std::make_shared<const InventoryItem>(std::move(uniqueId), amount), faucet);
    }

    // Removes the item's amount from the stack of its id when it can be afforded; otherwise
    // changes nothing and returns false. A shortfall is never an error.
    virtual bool TryRemove(const IInventoryItem& item, std::string_view sink) = 0;

    // All or nothing, with every id's amounts totalled as in CanAfford(items). A list of exactly
    // one entry is TryRemove(entry, sink), so a decorator's single-item behaviour applies to it.
    // Otherwise, when CanAfford(items) is false, nothing is removed and the result is false; else
    // each entry is removed in order with TryRemove(entry, sink), and the result is true when
    // every one of those removals succeeded (one can fail only if something changed the
    // inventory meanwhile, from an event handler). An empty list gives true.
    template <InventoryItemRange R>
    bool TryRemove(const R& items, std::string_view sink = {}) {
        auto first = std::ranges::begin(items);
        const auto last = std::ranges::end(items);
        if (first == last) return true;
        if (std::ranges::next(first) == last) return TryRemove(ItemOf(*first), sink);
        if (!CanAfford(items)) return false;
        bool removedAll = true;
        for (const auto& entry : items)
            if (!TryRemove(ItemOf(entry), sink)) removedAll = false;
        return removedAll;
    }

    // TryRemove(item, sink) with InventoryItem(uniqueId, amount).
    bool TryRemove(std::string uniqueId, const BigDouble& amount, std::string_view sink = {}) {
        return TryRemove(InventoryItem(std::move(uniqueId), amount), sink);
    }

    // Empties the stored stacks.
    virtual void Clear() = 0;

protected:
    IInventory() = default;
};

}  // namespace Qor::Items
