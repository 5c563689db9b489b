/*
 * Names the two modes between which an enemy's AI switches.
 */
#pragma once
#include <cstdint>

namespace Qor::Falvenor::Game {

enum class GameUnitEnemyAIState : std::int32_t { Wander = 0, Chase = 1 };

}  // namespace Qor::Falvenor::Game
