/*
 * Trades a key for a random piece of gear and shows it. OpenChest does the checks and the payment
 * synchronously, raises the event, and hands the running delivery to a coroutine that rolls and
 * shows the piece. That coroutine holds the controller weakly and takes a strong reference only
 * for the roll.
 */
#include "project/Domain/Gear/GearChestController.h"

#include <cstddef>
#include <exception>
#include <string>
#include <utility>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::Gear {

using Platform::Tasks::Task;

namespace {

// Runs while the members are initialised, so a null entry stops construction and later code can
// dereference each configuration unchecked. The message gives the zero-based index of the first
// null entry.
std::vector<std::shared_ptr<GearConfig>> Checked(std::vector<std::shared_ptr<GearConfig>> configs) {
    for (std::size_t index = 0; index < configs.size(); ++index)
        if (!configs[index])
            throw Platform::ArgumentException(
                Platform::Format("Gear configuration {0} is empty.", index), "gearConfigs");
    return configs;
}

// Delivers the error through the returned task, so a caller of OpenChest meets it when awaiting
// and not as an exception from the call itself.
Task<void> Fail(const char* message) {
    return Platform::Tasks::FromException(
        std::make_exception_ptr(Platform::InvalidOperationException(message)));
}

}  // namespace

GearChestController::GearChestController(
    std::vector<std::shared_ptr<GearConfig>> gearConfigs,
    std::shared_ptr<IGearChestPopUpController> gearChestPopUpController,
    std::shared_ptr<GearControllerFactory> gearControllerFactory,
    std::shared_ptr<Items::IInventory> inventory,
    std::shared_ptr<Platform::Services::IRandom> random)
    : gearConfigs(Checked(std::move(gearConfigs))),
      gearChestPopUpController(
          Platform::NotNull(std::move(gearChestPopUpController), "gearChestPopUpController")),
      gearControllerFactory(
          Platform::NotNull(std::move(gearControllerFactory), "gearControllerFactory")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")),
      random(Platform::NotNull(std::move(random), "random")) {}

Task<void> GearChestController::OpenChest() {
    if (onChestOpen.IsExecuting().Value())
        return Fail("Cannot execute Invoke while it is already executing");
    if (gearConfigs.empty()) return Fail("There is no gear to put into a chest.");
    // Last of the checks because it is the one with an effect: the two above it must have passed
    // before a key is taken. A failed removal gives a completed task, not a failed one.
    if (!inventory->TryRemove(std::string(ItemIds::GearChestKeys), BigDouble::One))
        return Platform::Tasks::CompletedTask();
    Task<void> delivered = onChestOpen.OnNext(Platform::Rx::Unit{});
    return RollAndShow(weak_from_this(), std::move(delivered));
}

Task<void> GearChestController::RollAndShow(std::weak_ptr<GearChestController> self,
                                            Task<void> delivered) {
    co_await std::move(delivered);
    std::shared_ptr<IGearChestPopUpController> popUp;
    std::shared_ptr<IGearController> gear;
    {
        // The strong reference ends with this block, so an open pop-up does not keep the
        // controller alive; the pop-up and the piece are carried out in locals.
        const std::shared_ptr<GearChestController> owner = self.lock();
        if (!owner) co_return;
        const int count = static_cast<int>(owner->gearConfigs.size());
        // The index is used unchecked, so it must stay below count: with 4 configurations, 0 to 3.
        // OpenChest has already ruled out an empty list, and the list is const.
        const int index = owner->random->Range(0, count);
        const std::shared_ptr<GearConfig>& config =
            owner->gearConfigs[static_cast<std::size_t>(index)];
        gear = owner->gearControllerFactory->Create(config->TypeId, BigDouble::One);
        popUp = owner->gearChestPopUpController;
    }
    co_await popUp->OpenPopUp(std::move(gear));
}

}  // namespace Qor::Falvenor::Gear
