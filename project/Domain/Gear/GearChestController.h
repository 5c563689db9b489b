#pragma once
#include <memory>
#include <vector>

#include "common/AsyncObservables/AwaitableSubject.h"
#include "common/Inventory/IInventory.h"
#include "platform/rx/Unit.h"
#include "platform/services/IRandom.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Gear/GearConfig.h"
#include "project/Domain/Gear/GearControllerFactory.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"

namespace Qor::Falvenor::Gear {

// Opens gear chests: one "gear-chest-keys" per chest, a piece of a uniformly chosen gear type,
// shown in the pop-up. Make it with std::make_shared.
//
// OpenChest() checks first, then pays: a chest that cannot open takes no key.
//   1. While an OnChestOpen delivery is still running the task fails with
//      InvalidOperationException "Cannot execute Invoke while it is already executing"; with no
//      gear configurations it fails with InvalidOperationException
//      "There is no gear to put into a chest.".
//   2. One "gear-chest-keys" is removed from the inventory with no sink; when that fails (the
//      inventory reports the shortfall itself) the task ends there.
//   3. OnChestOpen is raised and its delivery awaited, blocking work included.
//   4. The gear configuration at index random.Range(0, count) is rolled with the factory
//      (Create(TypeId, 1), its stat changes drawing after the index).
//   5. The pop-up shows the piece; the task ends when the pop-up completes, and ends canceled when
//      the pop-up is replaced by another one before.
// A failure after step 2 (a subscriber of OnChestOpen, an unknown gear type) fails the task; the
// key stays spent. The remaining steps stop quietly when the controller is gone meanwhile.
class GearChestController final : public IGearChestController,
                                  public std::enable_shared_from_this<GearChestController> {
public:
    // `gearConfigs` is copied; a null entry is an ArgumentException for "gearConfigs", the other
    // null arguments ArgumentNullExceptions naming them.
    GearChestController(std::vector<std::shared_ptr<GearConfig>> gearConfigs,
                        std::shared_ptr<IGearChestPopUpController> gearChestPopUpController,
                        std::shared_ptr<GearControllerFactory> gearControllerFactory,
                        std::shared_ptr<Items::IInventory> inventory,
                        std::shared_ptr<Platform::Services::IRandom> random);
    GearChestController(const GearChestController&) = delete;
    GearChestController& operator=(const GearChestController&) = delete;

    AsyncObservables::IAsyncObservable<Platform::Rx::Unit>& OnChestOpen() override {
        return onChestOpen;
    }
    Platform::Tasks::Task<void> OpenChest() override;

    const std::vector<std::shared_ptr<GearConfig>>& GearConfigs() const noexcept {
        return gearConfigs;
    }

private:
    static Platform::Tasks::Task<void> RollAndShow(std::weak_ptr<GearChestController> self,
                                                   Platform::Tasks::Task<void> delivered);

    const std::vector<std::shared_ptr<GearConfig>> gearConfigs;
    std::shared_ptr<IGearChestPopUpController> gearChestPopUpController;
    std::shared_ptr<GearControllerFactory> gearControllerFactory;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<Platform::Services::IRandom> random;
    AsyncObservables::AwaitableSubject<Platform::Rx::Unit> onChestOpen;
};

}  // namespace Qor::Falvenor::Gear
