#pragma once
#include <memory>
#include <optional>

#include "common/SceneManagement/ISceneLoader.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Gear/IGearChestPopUpController.h"
#include "project/Domain/Gear/IHeroGearEquipmentController.h"

namespace Qor::Falvenor::Gear {

// Shows one piece at a time in the gear-chest pop-up scene. Make it with std::make_shared.
//
// OpenPopUp(gear), in this order: CurrentGear becomes the piece; the pop-up scene is asked to
// load (no source text); the pop-up waits for EquipGear (true) or DismissGear (false). When it is
// completed: the scene is asked to unload; on true the piece goes to EquipGear of the hero
// equipment that `heroGearEquipmentController` holds at that moment; CurrentGear empties; the task
// gives the result. A dismissed piece is dropped, not disposed. A null gear is an
// ArgumentNullException "gear"; equipping with no hero equipment held fails the task with
// InvalidOperationException "There is no hero to equip the gear." (CurrentGear empties first).
//
// EquipGear and DismissGear complete the latest pop-up, inline (the pop-up's continuation and
// whatever awaits it run before they return); a second completion, or one while no pop-up was
// ever opened, changes nothing. Opening a pop-up while another is open replaces it: the earlier
// task ends canceled at once, without unloading the scene or touching CurrentGear, and its piece
// is dropped. Destroying the controller cancels an open pop-up's task the same way.
class GearChestPopUpController final
    : public IGearChestPopUpController,
      public std::enable_shared_from_this<GearChestPopUpController> {
public:
    using EquipmentPtr = std::shared_ptr<Heroes::IHeroGearEquipmentController>;

    // Null arguments are ArgumentNullExceptions naming them.
    GearChestPopUpController(std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
                             std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<EquipmentPtr>>
                                 heroGearEquipmentController);
    ~GearChestPopUpController() override;
    GearChestPopUpController(const GearChestPopUpController&) = delete;
    GearChestPopUpController& operator=(const GearChestPopUpController&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<GearPtr>& CurrentGear() override { return currentGear; }
    void DismissGear() override { Complete(false); }
    void EquipGear() override { Complete(true); }
    Platform::Tasks::Task<bool> OpenPopUp(GearPtr gear) override;

private:
    void Complete(bool equip);
    static Platform::Tasks::Task<bool> ShowUntilCompleted(
        std::weak_ptr<GearChestPopUpController> self, GearPtr gear,
        Platform::Tasks::Task<bool> completion);

    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<EquipmentPtr>>
        heroGearEquipmentController;
    Platform::Rx::ReactiveProperty<GearPtr> currentGear;
    std::optional<Platform::Tasks::CompletionSource<bool>> popUpCompletionSource;
};

}  // namespace Qor::Falvenor::Gear
