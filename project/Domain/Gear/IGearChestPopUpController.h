#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"
#include "project/Domain/Gear/IGearController.h"

namespace Qor::Falvenor::Gear {

// The pop-up that shows a piece from a chest and lets the player equip or dismiss it.
class IGearChestPopUpController : public virtual Object {
public:
    using GearPtr = std::shared_ptr<IGearController>;

    // The piece the pop-up shows; empty while no pop-up is open.
    virtual Platform::Rx::IReadOnlyReactiveProperty<GearPtr>& CurrentGear() = 0;
    // The pop-up's buttons: complete the open pop-up with false / true.
    virtual void DismissGear() = 0;
    virtual void EquipGear() = 0;
    // Shows `gear`; completes with true when it was equipped, false when dismissed.
    virtual Platform::Tasks::Task<bool> OpenPopUp(GearPtr gear) = 0;

protected:
    IGearChestPopUpController() = default;
};

}  // namespace Qor::Falvenor::Gear
