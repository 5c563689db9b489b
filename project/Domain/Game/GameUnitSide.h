#pragma once
#include <cstdint>

namespace Qor::Falvenor::Game {

// The side of a battle unit.
enum class GameUnitSide : std::int32_t { Player = 0, Enemy = 1 };

}  // namespace Qor::Falvenor::Game
