#pragma once
#include <memory>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"
#include "project/Domain/Gear/GearSlot.h"
#include "project/Domain/Gear/IGearController.h"

namespace Qor::Falvenor::Heroes {

// The gear one hero wears, one piece per slot, and the modifiers it puts on the hero's unit.
class IHeroGearEquipmentController : public virtual Object {
public:
    using GearPtr = std::shared_ptr<Gear::IGearController>;

    // The equipped pieces by slot, in the order the slots were first filled.
    virtual Platform::Rx::IReadOnlyReactiveDictionary<Gear::GearSlot, GearPtr>& EquippedGear() = 0;
    // Puts `gear` into the slot of its gear type, disposing the piece that sat there.
    virtual void EquipGear(GearPtr gear) = 0;

protected:
    IHeroGearEquipmentController() = default;
};

}  // namespace Qor::Falvenor::Heroes
