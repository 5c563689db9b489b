/*
 * Runs the gear pop-up as a task that stays pending until the player's choice arrives. OpenPopUp
 * publishes the piece, loads the scene and creates a completion source; Complete resolves that
 * source, which resumes ShowUntilCompleted to unload, equip and clean up. The current piece and
 * the completion source are shared by successive pop-ups, so the order of steps matters.
 */
#include "project/Domain/Gear/GearChestPopUpController.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Gear {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

GearChestPopUpController::GearChestPopUpController(
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<EquipmentPtr>>
        heroGearEquipmentController)
    : sceneLoader(std::move(sceneLoader)),
      heroGearEquipmentController(std::move(heroGearEquipmentController)) {
    // The parameters hide the members of the same name and have been moved from by now, so the
    // checks must go through this.
    if (!this->sceneLoader) throw Platform::ArgumentNullException("sceneLoader");
    if (!this->heroGearEquipmentController)
        throw Platform::ArgumentNullException("heroGearEquipmentController");
}

Task<bool> GearChestPopUpController::OpenPopUp(GearPtr gear) {
    if (!gear)
        return Platform::Tasks::FromException<bool>(
            std::make_exception_ptr(Platform::ArgumentNullException("gear")));
    currentGear.Set(gear);
    sceneLoader->Load();
    // Replacing the source drops the only copy of the previous one, which cancels its pop-up.
    popUpCompletionSource = CompletionSource<bool>();
    return ShowUntilCompleted(weak_from_this(), std::move(gear), popUpCompletionSource->Task());
}

void GearChestPopUpController::Complete(bool equip) {
    // The source is not reset after completion, so this catches only the time before the first
    // pop-up; a repeated completion is ignored by TrySetResult.
    if (!popUpCompletionSource) return;
    // A copy: the continuation that runs inside TrySetResult may open the next pop-up, which
    // replaces the member.
    CompletionSource<bool> source = *popUpCompletionSource;
    source.TrySetResult(equip);
}

Task<bool> GearChestPopUpController::ShowUntilCompleted(
    std::weak_ptr<GearChestPopUpController> self, GearPtr gear, Task<bool> completion) {
    const bool equip = co_await std::move(completion);  // canceled when replaced
    const std::shared_ptr<GearChestPopUpController> owner = self.lock();
    // With the controller gone there is no scene loader or hero to reach through it, so the choice
    // is returned without equipping the piece.
    if (!owner) co_return equip;
    owner->sceneLoader->Unload();
    if (equip) {
        const EquipmentPtr equipment = owner->heroGearEquipmentController->Value();
        if (!equipment) {
            owner->currentGear.Set(nullptr);
            throw Platform::InvalidOperationException("There is no hero to equip the gear.");
        }
        equipment->EquipGear(gear);
    }
    // Emptied before the task gives its result: an awaiter that opens the next pop-up straight
    // away would otherwise have its new piece cleared here.
    owner->currentGear.Set(nullptr);
    co_return equip;
}

GearChestPopUpController::~GearChestPopUpController() = default;

}  // namespace Qor::Falvenor::Gear
