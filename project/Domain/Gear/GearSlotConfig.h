#pragma once
#include "project/Domain/Gear/GearSlot.h"

namespace Qor::Falvenor::Gear {

// One slot as a shared configuration object: every gear type of the slot points to the same one.
struct GearSlotConfig {
    GearSlot Slot = GearSlot::Accessory;
};

}  // namespace Qor::Falvenor::Gear
