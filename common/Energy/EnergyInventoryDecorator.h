#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/BigNumbers/ReactiveBigDouble.h"
#include "common/Energy/IEnergySystem.h"
#include "common/Inventory/IInventory.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Energy {

// Energy through the ordinary inventory: the energy item id reads, spends and grants the energy
// system's energy, and adding an item whose id is the infinite-energy prefix followed by a whole
// number grants that many seconds of infinite energy (the item's amount is ignored). Every other
// id goes to the decorated inventory. Energy is not listed by Items(). Ids are compared exactly.
class EnergyInventoryDecorator final : public Items::IInventory {
public:
    // ArgumentNullException "decorated" or "energySystem" for a missing one.
    EnergyInventoryDecorator(std::shared_ptr<Items::IInventory> decorated,
                             std::shared_ptr<IEnergySystem> energySystem, std::string energyItemId,
                             std::string infiniteEnergyItemIdPrefix);
    ~EnergyInventoryDecorator() override;

    using IInventory::Add;
    using IInventory::TryRemove;
    using IReadOnlyInventory::CanAfford;
    using IReadOnlyInventory::Contains;
    using IReadOnlyInventory::GetItem;

    // The energy amount is rounded down to a whole number. An infinite-energy id whose text
    // after the prefix is not a whole number is a FormatException.
    void Add(ItemPointer item, std::string_view faucet) override;
    bool TryRemove(const Items::IInventoryItem& item, std::string_view sink) override;
    // Resets the energy system, then clears the decorated inventory.
    void Clear() override;
    std::vector<ItemPointer> Items() const override { return decorated->Items(); }
    ItemPointer GetItem(std::string_view uniqueId) const override;
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveAdd() override;
    Platform::Rx::Observable<Items::InventoryItemEvent> ObserveRemove() override;
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& GetItemAmount(
        std::string_view uniqueId) override;
    // For energy: true while infinite energy lasts, else whether the energy reaches the amount.
    bool CanAfford(std::string_view uniqueId, const BigDouble& amount) const override;
    // For energy: whether it is above 0.
    bool Contains(std::string_view uniqueId) const override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& ContainsAsReactiveProperty(
        std::string_view uniqueId) override;

private:
    bool IsEnergy(std::string_view uniqueId) const { return uniqueId == energyItemId; }

    std::shared_ptr<Items::IInventory> decorated;
    std::shared_ptr<IEnergySystem> energySystem;
    std::string energyItemId;
    std::string infiniteEnergyItemIdPrefix;
    Platform::Rx::Subject<Items::InventoryItemEvent> addSubject;
    Platform::Rx::Subject<Items::InventoryItemEvent> removeSubject;
    Platform::Rx::ReactiveProperty<bool> containsEnergyReactiveProperty;
    Platform::Rx::ReactiveProperty<BigDouble> energyReactiveProperty;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Energy
