#pragma once
#include <array>
#include <string_view>

namespace Qor::Falvenor::Configuration {

// The member names of the configuration's enumerations, indexed by their numbers, as the
// configuration files spell them.
inline constexpr std::array<std::string_view, 4> ModeNames{"Add", "AddToMultiplier", "Multiply",
                                                           "AddPostMultiply"};
inline constexpr std::array<std::string_view, 4> AttributeNames{"Strength", "Agility", "Wisdom",
                                                                "Vitality"};
inline constexpr std::array<std::string_view, 3> TargetTypeNames{"None", "Self", "Enemy"};
inline constexpr std::array<std::string_view, 6> SlotNames{"Accessory", "Belt", "Chest",
                                                           "Gloves",    "Head", "Shoes"};

}  // namespace Qor::Falvenor::Configuration
