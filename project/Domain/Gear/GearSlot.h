#pragma once
#include <cstdint>

namespace Qor::Falvenor::Gear {

// Where a piece of gear sits on a hero; a hero wears at most one piece per slot.
enum class GearSlot : std::int32_t {
    Accessory = 0,
    Belt = 1,
    Chest = 2,
    Gloves = 3,
    Head = 4,
    Shoes = 5,
};

}  // namespace Qor::Falvenor::Gear
