/*
 * Routes inventory calls by item id: the energy id is answered from the energy system, other ids
 * by the decorated inventory, and Add also turns prefixed ids into infinite energy. The amount
 * lives in the energy system; the two reactive properties here mirror it through the subscription
 * made in the constructor. Energy adds and removals are announced through this class's own
 * subjects, which ObserveAdd and ObserveRemove merge with the decorated streams.
 */
#include "common/Energy/EnergyInventoryDecorator.h"

#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/rx/Operators.h"

namespace Qor::Energy {

// The parameters are moved from in the first initialisers, so later ones reach the energy system
// through this->, which relies on energySystem being declared before the two properties.
EnergyInventoryDecorator::EnergyInventoryDecorator(std::shared_ptr<Items::IInventory> decorated,
                                                   std::shared_ptr<IEnergySystem> energySystem,
                                                   std::string energyItemId,
                                                   std::string infiniteEnergyItemIdPrefix)
    : decorated(Platform::NotNull(std::move(decorated), "decorated")),
      energySystem(Platform::NotNull(std::move(energySystem), "energySystem")),
      energyItemId(std::move(energyItemId)),
      infiniteEnergyItemIdPrefix(std::move(infiniteEnergyItemIdPrefix)),
      containsEnergyReactiveProperty(this->energySystem->Energy().Value() > 0),
      energyReactiveProperty(BigDouble(this->energySystem->Energy().Value())) {
    subscriptions.Add(this->energySystem->Energy().Subscribe([this](const std::int32_t& value) {
        containsEnergyReactiveProperty.Set(value > 0);
        energyReactiveProperty.Set(BigDouble(value));
    }));
}

// The callback captures this, and the shared energy system may outlive the decorator.
EnergyInventoryDecorator::~EnergyInventoryDecorator() { subscriptions.Clear(); }

void EnergyInventoryDecorator::Add(ItemPointer item, std::string_view faucet) {
    if (!item) throw Platform::ArgumentNullException("item");
    const std::string& id = item->UniqueId();
    if (IsEnergy(id)) {
        // An amount of 2.7 adds 2. The energy changes before the event goes out, and the event
        // carries the item as passed, with 2.7.
        energySystem->Add(BigDoubleVexloExtensions::FloorToInt(item->Amount()));
        addSubject.OnNext(Items::InventoryItemEvent{std::move(item), std::string(faucet)});
        return;
    }
    if (id.starts_with(infiniteEnergyItemIdPrefix)) {
        // With a prefix of "inf_", the id "inf_300" leaves "300" and grants 300 seconds. The
        // decorated inventory does not see the item.
        const std::string_view digits =
            std::string_view(id).substr(infiniteEnergyItemIdPrefix.size());
        std::int32_t seconds = 0;
        if (!Platform::TryParseInt32(digits, seconds))
            throw Platform::FormatException(
                Platform::Format("The input string '{0}' was not in a correct format.", digits));
        energySystem->AddInfiniteEnergy(seconds);
        return;
    }
    decorated->Add(std::move(item), faucet);
}

bool EnergyInventoryDecorator::TryRemove(const Items::IInventoryItem& item, std::string_view sink) {
    if (!IsEnergy(item.UniqueId())) return decorated->TryRemove(item, sink);
    // Remove throws when energy is short, so this check turns that case into false. It compares
    // the unrounded amount: 2.5 fails with 2 energy, while with 3 it passes and 2 are taken.
    // During infinite energy Remove takes nothing, yet the event below still reports the amount.
    if (!CanAfford(item.UniqueId(), item.Amount())) return false;
    energySystem->Remove(BigDoubleVexloExtensions::FloorToInt(item.Amount()));
    removeSubject.OnNext(Items::InventoryItemEvent{
        std::make_shared<const Items::InventoryItem>(item.UniqueId(), item.TypeId(), item.Amount()),
        std::string(sink)});
    return true;
}

void EnergyInventoryDecorator::Clear() {
    energySystem->Reset();
    decorated->Clear();
}

Items::IReadOnlyInventory::ItemPointer EnergyInventoryDecorator::GetItem(
    std::string_view uniqueId) const {
    if (!IsEnergy(uniqueId)) return decorated->GetItem(uniqueId);
    // A snapshot that does not follow later changes; at 0 energy an item is still returned, with
    // amount 0.
    return std::make_shared<const Items::InventoryItem>(energyItemId,
                                                        BigDouble(energySystem->Energy().Value()));
}

Platform::Rx::Observable<Items::InventoryItemEvent> EnergyInventoryDecorator::ObserveAdd() {
    return Platform::Rx::Merge(Platform::Rx::Observable<Items::InventoryItemEvent>(addSubject),
                               decorated->ObserveAdd());
}

Platform::Rx::Observable<Items::InventoryItemEvent> EnergyInventoryDecorator::ObserveRemove() {
    return Platform::Rx::Merge(Platform::Rx::Observable<Items::InventoryItemEvent>(removeSubject),
                               decorated->ObserveRemove());
}

Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& EnergyInventoryDecorator::GetItemAmount(
    std::string_view uniqueId) {
    if (IsEnergy(uniqueId)) return energyReactiveProperty;
    return decorated->GetItemAmount(uniqueId);
}

bool EnergyInventoryDecorator::CanAfford(std::string_view uniqueId, const BigDouble& amount) const {
    if (!IsEnergy(uniqueId)) return decorated->CanAfford(uniqueId, amount);
    if (energySystem->HasInfiniteEnergy().Value()) return true;
    return BigDouble(energySystem->Energy().Value()) >= amount;
}

bool EnergyInventoryDecorator::Contains(std::string_view uniqueId) const {
    if (!IsEnergy(uniqueId)) return decorated->Contains(uniqueId);
    // Infinite energy does not count here: at 0 energy CanAfford can be true while this is false.
    return energySystem->Energy().Value() > 0;
}

Platform::Rx::IReadOnlyReactiveProperty<bool>& EnergyInventoryDecorator::ContainsAsReactiveProperty(
    std::string_view uniqueId) {
    if (IsEnergy(uniqueId)) return containsEnergyReactiveProperty;
    return decorated->ContainsAsReactiveProperty(uniqueId);
}

}  // namespace Qor::Energy
