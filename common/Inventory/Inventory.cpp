/*
 * Keeps stacks in an insertion-ordered map and replaces the stored pointer on a change instead of
 * editing the item, so pointers handed out earlier still show the old stack. Add and TryRemove
 * finish the map and the holding flag before they publish on a subject. Amount properties are fed
 * by subscriptions to those subjects, while holding flags are set directly; Clear triggers
 * neither.
 */
#include "common/Inventory/Inventory.h"

#include <utility>

#include "common/Inventory/InventoryItem.h"
#include "platform/core/Exceptions.h"

namespace Qor::Items {

// The amount property of one id and its subscriptions to the add and remove streams.
struct Inventory::AmountObservable {
    explicit AmountObservable(BigDouble initial) : property(initial) {}

    // Declared before the two handles, so it is destroyed after them and no subscription can reach
    // a dead property.
    Platform::Rx::ReactiveProperty<BigDouble> property;
    Platform::Rx::Disposable onAdd;
    Platform::Rx::Disposable onRemove;
};

Inventory::Inventory() = default;

Inventory::Inventory(std::vector<ItemPointer> items) {
    itemsByUniqueId.Reserve(items.size());
    for (ItemPointer& item : items) {
        if (!item) throw Platform::ArgumentNullException("item");
        const std::string& id = item->UniqueId();
        itemsByUniqueId.Add(id, std::move(item));
    }
}

// Defined here, where AmountObservable is complete, because destroying the map of unique_ptrs
// needs the full type.
Inventory::~Inventory() = default;

std::vector<Inventory::ItemPointer> Inventory::Items() const {
    std::vector<ItemPointer> items;
    items.reserve(itemsByUniqueId.Count());
    for (const auto& [id, item] : itemsByUniqueId) items.push_back(item);
    return items;
}

Inventory::ItemPointer Inventory::GetItem(std::string_view uniqueId) const {
    if (const ItemPointer* stored = itemsByUniqueId.Find(uniqueId)) return *stored;
    return std::make_shared<const InventoryItem>(std::string(uniqueId), BigDouble::Zero);
}

Platform::Rx::Observable<InventoryItemEvent> Inventory::ObserveAdd() { return collectionAdd; }

Platform::Rx::Observable<InventoryItemEvent> Inventory::ObserveRemove() { return collectionRemove; }

Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Inventory::GetItemAmount(
    std::string_view uniqueId) {
    if (const auto* existing = itemAmountObservables.Find(uniqueId)) return (*existing)->property;
    if (!itemsByUniqueId.ContainsKey(uniqueId))
        itemsByUniqueId.Add(std::string(uniqueId), std::make_shared<const InventoryItem>(
                                                       std::string(uniqueId), BigDouble::Zero));
    auto observable = std::make_unique<AmountObservable>(StoredAmount(uniqueId));
    // Refers to the heap object, which stays in place when the map takes over the unique_ptr or
    // grows.
    AmountObservable& added = *observable;
    itemAmountObservables.Add(std::string(uniqueId), std::move(observable));
    // Reads the stored amount back because an add event carries just the added part: with 5
    // stored, adding 3 delivers 3 and sets the property to 8. The id is copied since the view may
    // not outlive the call.
    auto follow = [this, &added, id = std::string(uniqueId)](const InventoryItemEvent& change) {
        if (change.item->UniqueId() == id) added.property.Set(StoredAmount(id));
    };
    added.onAdd = collectionAdd.Subscribe(follow);
    added.onRemove = collectionRemove.Subscribe(std::move(follow));
    return added.property;
}

bool Inventory::CanAfford(std::string_view uniqueId, const BigDouble& amount) const {
    const ItemPointer* stored = itemsByUniqueId.Find(uniqueId);
    return stored != nullptr && (*stored)->Amount() >= amount;
}

bool Inventory::Contains(std::string_view uniqueId) const {
    const ItemPointer* stored = itemsByUniqueId.Find(uniqueId);
    return stored != nullptr && (*stored)->Amount() >= BigDouble::One;
}

Platform::Rx::IReadOnlyReactiveProperty<bool>& Inventory::ContainsAsReactiveProperty(
    std::string_view uniqueId) {
    if (const auto* existing = containsReactiveProperties.Find(uniqueId)) return **existing;
    // Unlike GetItemAmount, this stores no stack for an unknown id and needs no subscription: Add
    // and TryRemove update the flag through UpdateHoldingFlag.
    auto flag = std::make_unique<Platform::Rx::ReactiveProperty<bool>>(Contains(uniqueId));
    Platform::Rx::ReactiveProperty<bool>& added = *flag;
    containsReactiveProperties.Add(std::string(uniqueId), std::move(flag));
    return added;
}

void Inventory::Add(ItemPointer item, std::string_view faucet) {
    if (!item) throw Platform::ArgumentNullException("item");
    const std::string& id = item->UniqueId();
    if (ItemPointer* stored = itemsByUniqueId.Find(id))
        *stored = std::make_shared<const InventoryItem>(id, (*stored)->Amount() + item->Amount());
    else
        itemsByUniqueId.Add(id, item);
    UpdateHoldingFlag(id);
    // Comes last because `id` points into the item that is moved away here.
    collectionAdd.OnNext(InventoryItemEvent{std::move(item), std::string(faucet)});
}

bool Inventory::TryRemove(const IInventoryItem& item, std::string_view sink) {
    ItemPointer* stored = itemsByUniqueId.Find(item.UniqueId());
    // The negated >= also rejects a comparison with a value that is not a number. A stack of 5 can
    // lose 5 and stays at 0; asking for 6 fails.
    if (stored == nullptr || !((*stored)->Amount() >= item.Amount())) return false;
    // `item` may be the stored stack itself: keep it alive until the removal is done.
    const ItemPointer previous = *stored;
    ItemPointer remaining = std::make_shared<const InventoryItem>(
        previous->UniqueId(), previous->Amount() - item.Amount());
    *stored = remaining;
    UpdateHoldingFlag(previous->UniqueId());
    collectionRemove.OnNext(InventoryItemEvent{std::move(remaining), std::string(sink)});
    return true;
}

void Inventory::Clear() { itemsByUniqueId.Clear(); }

BigDouble Inventory::StoredAmount(std::string_view uniqueId) const {
    const ItemPointer* stored = itemsByUniqueId.Find(uniqueId);
    // The zero case is reached, for example, when an earlier handler of the same event calls Clear
    // before the amount property's own handler runs.
    return stored != nullptr ? (*stored)->Amount() : BigDouble::Zero;
}

void Inventory::UpdateHoldingFlag(std::string_view uniqueId) {
    if (const auto* flag = containsReactiveProperties.Find(uniqueId))
        (*flag)->Set(Contains(uniqueId));
}

}  // namespace Qor::Items
