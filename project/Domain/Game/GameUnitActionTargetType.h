#pragma once
#include <cstdint>

namespace Qor::Falvenor::Game {

// Carried by action configurations; no rule of the battle reads it.
enum class GameUnitActionTargetType : std::int32_t { None = 0, Self = 1, Enemy = 2 };

}  // namespace Qor::Falvenor::Game
