/*
 * Mirrors the inventory's item amounts into the save record. Initialize and the add stream both go
 * through Track, which opens one amount subscription per item id.
 */
#include "project/Domain/Inventory/InventorySaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Inventory {

InventorySaveDataController::InventorySaveDataController(
    std::shared_ptr<InventorySaveData> saveData, std::shared_ptr<Items::IInventory> inventory)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      inventory(std::move(inventory)) {
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
}

void InventorySaveDataController::Initialize() {
    for (const auto& item : inventory->Items()) Track(item->UniqueId());
    subscriptions.Add(inventory->ObserveAdd().Subscribe(
        [this](const Items::InventoryItemEvent& added) { Track(added.item->UniqueId()); }));
    SetIsInitialized(true);
}

void InventorySaveDataController::Dispose() {
    SetIsInitialized(false);
    subscriptions.Clear();
    // Must be emptied along with the subscriptions: an id left here would make Track return early
    // after another Initialize.
    trackedIds.Clear();
}

void InventorySaveDataController::Track(const std::string& uniqueId) {
    // Without this test, an id reported twice would be subscribed twice and each change stored
    // twice.
    if (!trackedIds.Add(uniqueId)) return;
    // The id is captured by value because the subscription outlives the reference passed in.
    subscriptions.Add(
        inventory->GetItemAmount(uniqueId).Subscribe([this, uniqueId](const BigDouble& amount) {
            OnSaveDataChanged(amount, [this, &uniqueId](const BigDouble& value) {
                SaveData()->ItemAmountsPerUniqueId.Set(uniqueId, value);
            });
        }));
}

InventorySaveDataController::~InventorySaveDataController() = default;

}  // namespace Qor::Falvenor::Inventory
