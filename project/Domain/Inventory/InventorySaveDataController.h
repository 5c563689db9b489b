#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/Saving/SaveDataController.h"
#include "platform/core/OrderedSet.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "project/Domain/Inventory/InventorySaveData.h"

namespace Qor::Falvenor::Inventory {

// Keeps the saved amounts of the inventory's items up to date.
//
// Initialize tracks every item the inventory holds now, then every item id added later (its add
// stream), then marks the controller initialised (one change signal). Tracking an id that is
// tracked already does nothing; otherwise the controller follows the inventory's amount of that
// id: every amount, the current one at once and then each change, is stored under the id in
// ItemAmountsPerUniqueId and signalled. Entries are never removed: an item spent to 0 stays
// with 0. Amounts arriving before Initialize ends are stored without a signal.
//
// Dispose marks it not initialised, ends the subscriptions and forgets the tracked ids; the
// inventory may be gone by then.
class InventorySaveDataController final : public Qor::Saving::SaveDataController<InventorySaveData>,
                                          public IInitializable,
                                          public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" or "inventory" for a missing one.
    InventorySaveDataController(std::shared_ptr<InventorySaveData> saveData,
                                std::shared_ptr<Items::IInventory> inventory);
    ~InventorySaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    // The ids whose amounts are followed, in the order they were first tracked.
    const Platform::OrderedSet<std::string>& TrackedIds() const noexcept { return trackedIds; }

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    void Track(const std::string& uniqueId);

    std::shared_ptr<Items::IInventory> inventory;
    Platform::OrderedSet<std::string> trackedIds;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Falvenor::Inventory
