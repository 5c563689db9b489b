#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Items {

// The store of the player's countable things: one stack per unique id.
//
// A change stores the new stack first, then sets the id's holding flag (if one was asked for),
// then delivers the event, synchronously, to the subscribers in subscription order; so a
// subscriber reads the new amount, and one that changes the inventory from its handler re-enters
// it. Amounts are not validated: zero and negative amounts are added and removed like any other.
//
//  - Add of an id not stored stores the very item passed in (shared, with its own type id);
//    every later change of the id stores a new InventoryItem(id, id, amount), whose type id is
//    the unique id whatever the earlier stack's was. The add event carries the item as passed in.
//  - TryRemove fails (false, nothing changed, no event) for an id not stored and for a stack
//    smaller than the amount (or an amount that is not a number); otherwise the stack keeps its
//    place, even at 0, and the remove event carries the stack that remains.
//  - GetItemAmount of an id not stored stores a zero stack first (no event): from then on the id
//    is enumerated and affords 0. The property follows every add and remove event of its id (as
//    one subscriber of the streams, in subscription order), also those made through a decorator
//    around this inventory; it does not follow Clear.
//  - Clear empties the stacks only: no event, and holding flags and amount properties keep their
//    last values until the next change of their id.
//
// Holding flags and amount properties are made on first request and live as long as the
// inventory. Dispose has nothing to release.
class Inventory final : public IInventory, public Platform::Rx::IDisposable {
public:
    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    Inventory();
    // Stores each item unchanged under its unique id. Two items of one id are the map's
    // ArgumentException "An item with the same key has already been added. Key: <id>"; a null
    // item an ArgumentNullException "item".
    explicit Inventory(std::vector<ItemPointer> items);
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;
    ~Inventory() override;

    std::vector<ItemPointer> Items() const override;
    ItemPointer GetItem(std::string_view uniqueId) const override;
    Platform::Rx::Observable<InventoryItemEvent> ObserveAdd() override;
    Platform::Rx::Observable<InventoryItemEvent> ObserveRemove() override;
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& GetItemAmount(
        std::string_view uniqueId) override;
    // GetItemAmount(uniqueId) for T = BigDouble; null for any other T.
    template <class T>
    Platform::Rx::IReadOnlyReactiveProperty<T>* GetItemAmount(std::string_view uniqueId) {
        if constexpr (std::is_same_v<T, BigDouble>)
            return &GetItemAmount(uniqueId);
        else
            return nullptr;
    }
    bool CanAfford(std::string_view uniqueId, const BigDouble& amount) const override;
    bool Contains(std::string_view uniqueId) const override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& ContainsAsReactiveProperty(
        std::string_view uniqueId) override;

    void Add(ItemPointer item, std::string_view faucet) override;
    bool TryRemove(const IInventoryItem& item, std::string_view sink) override;
    void Clear() override;

    void Dispose() override {}

private:
    struct AmountObservable;

    // The amount stored for the id; 0 when it is not stored (after Clear).
    BigDouble StoredAmount(std::string_view uniqueId) const;
    void UpdateHoldingFlag(std::string_view uniqueId);

    Platform::OrderedMap<std::string, ItemPointer> itemsByUniqueId;
    Platform::OrderedMap<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>>
        containsReactiveProperties;
    Platform::Rx::Subject<InventoryItemEvent> collectionAdd;
    Platform::Rx::Subject<InventoryItemEvent> collectionRemove;
    // Last: the amount properties end their subscriptions to the streams before those go.
    Platform::OrderedMap<std::string, std::unique_ptr<AmountObservable>> itemAmountObservables;
};

}  // namespace Qor::Items
