#pragma once
#include <cstdint>

namespace Qor::Falvenor::Game {

// The four primary attributes of a unit; every other stat but ExperienceReward derives from them.
enum class GameUnitAttribute : std::int32_t { Strength = 0, Agility = 1, Wisdom = 2, Vitality = 3 };

}  // namespace Qor::Falvenor::Game
