#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Initalizables/Object.h"
#include "common/Inventory/IInventoryItem.h"
#include "common/Inventory/InventoryItemEvent.h"
#include "common/Inventory/InventoryItemRange.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TypeName.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Unit.h"

namespace Qor::Items {

// The read side of an inventory: one stack per unique id, each holding a BigDouble amount.
//
// The virtual operations are what an inventory (or a decorator around one) implements; the
// non-virtual ones have one body for every implementation, written against the virtual ones, so a
// decorator that changes CanAfford changes every list and stream form of it too. An
// implementation that overrides a virtual operation hides the other operations of that name:
// it brings them back with `using IReadOnlyInventory::CanAfford;` (and likewise for GetItem and
// Contains).
//
// Lists of items (InventoryItemRange) that name one id more than once are totalled per id: a cost
// of 2 and 2 of one id needs 4 of it.
//
// Everything runs on the main thread; the streams deliver synchronously inside the change.
class IReadOnlyInventory : public virtual Object {
public:
    using ItemPointer = std::shared_ptr<const IInventoryItem>;

    // The stored stacks, in the order their ids were first stored (a copy: changing the inventory
    // while walking it is safe).
    virtual std::vector<ItemPointer> Items() const = 0;

    // The stack of the id; for an id not stored, a new zero item (id, id, 0) that is not stored.
    virtual ItemPointer GetItem(std::string_view uniqueId) const = 0;

    // GetItem(uniqueId) as a T. A stack of another class is an InvalidCastException "Unable to
    // cast object of type '<stored class>' to type '<T>'.".
    template <class T>
    std::shared_ptr<const T> GetItem(std::string_view uniqueId) const {
        ItemPointer item = GetItem(uniqueId);
        if (auto typed = std::dynamic_pointer_cast<const T>(item)) return typed;
        throw Platform::UnableToCast(Platform::TypeNameOf(*item), Platform::TypeName<T>());
    }

    // The added items (as they were passed in) with their faucets.
    virtual Platform::Rx::Observable<InventoryItemEvent> ObserveAdd() = 0;
    // The remaining stacks of successful removals with their sinks.
    virtual Platform::Rx::Observable<InventoryItemEvent> ObserveRemove() = 0;

    // One Unit per add and per remove event.
    Platform::Rx::Observable<Platform::Rx::Unit> OnAnyItemChanged() {
        return Platform::Rx::Merge(Platform::Rx::AsUnitObservable(ObserveAdd()),
                                   Platform::Rx::AsUnitObservable(ObserveRemove()));
    }

    // The amount of the id, observed: the current amount to each new subscriber, then every
    // changed amount. Owned by the inventory and valid as long as it lives; asking again gives
    // the same property.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& GetItemAmount(
        std::string_view uniqueId) = 0;

    // Whether the id is stored with at least `amount`.
    virtual bool CanAfford(std::string_view uniqueId, const BigDouble& amount) const = 0;

    bool CanAfford(const IInventoryItem& item) const {
        return CanAfford(item.UniqueId(), item.Amount());
    }

    // Whether every id of the list can afford the sum of the list's amounts for it, tested id by
    // id in the order of their first entry, stopping at the first that cannot. True for an empty
    // list.
    template <InventoryItemRange R>
    bool CanAfford(const R& items) const {
        for (const auto& [id, total] : TotalAmountsPerId(items))
            if (!CanAfford(id, total)) return false;
        return true;
    }

    // CanAfford(uniqueId, amount) as it is at this call, then that test again for every value of
    // GetItemAmount(uniqueId) (its current one on subscription first), a value equal to the one
    // delivered before it dropped. Asking stores a zero stack for an id not stored (see
    // GetItemAmount), so for such an id and an amount of 0 it delivers false, then true.
    //
    // The stream calls this inventory's CanAfford: its subscriptions end before the inventory is
    // destroyed.
    Platform::Rx::Observable<bool> CanAffordAsObservable(std::string_view uniqueId,
                                                         const BigDouble& amount) {
        const bool now = CanAfford(uniqueId, amount);
        auto& amountProperty = GetItemAmount(uniqueId);
        return Platform::Rx::DistinctUntilChanged(Platform::Rx::StartWith(
            Platform::Rx::Select(amountProperty,
                                 [this, id = std::string(uniqueId), amount](const BigDouble&) {
                                     return CanAfford(id, amount);
                                 }),
            now));
    }

    Platform::Rx::Observable<bool> CanAffordAsObservable(const IInventoryItem& item) {
        return CanAffordAsObservable(item.UniqueId(), item.Amount());
    }

    // CanAfford(items) as it is at this call; then, each time the affordability of one of the
    // list's ids (its total, as in CanAfford(items)) is delivered once every id's has been,
    // whether all of them are affordable. Repeated values are not dropped.
    template <InventoryItemRange R>
    Platform::Rx::Observable<bool> CanAffordAsObservable(const R& items) {
        const bool now = CanAfford(items);
        std::vector<Platform::Rx::Observable<bool>> perId;
        for (const auto& [id, total] : TotalAmountsPerId(items))
            perId.push_back(CanAffordAsObservable(id, total));
        return Platform::Rx::Merge(
            Platform::Rx::Return(now),
            Platform::Rx::Select(Platform::Rx::CombineLatest(std::move(perId)),
                                 [](const std::vector<bool>& each) {
                                     for (const bool affordable : each)
                                         if (!affordable) return false;
                                     return true;
                                 }));
    }

    // Whether the id is stored with an amount of at least 1 (a stack of 0.5 is not contained).
    virtual bool Contains(std::string_view uniqueId) const = 0;

    bool Contains(const IInventoryItem& item) const { return Contains(item.UniqueId()); }

    // Contains(uniqueId), observed: kept up to date by every add and removal of the id. Owned by
    // the inventory and valid as long as it lives; asking again gives the same property.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& ContainsAsReactiveProperty(
        std::string_view uniqueId) = 0;

protected:
    IReadOnlyInventory() = default;
};

}  // namespace Qor::Items
