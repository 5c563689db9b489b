#pragma once
#include "platform/core/Vector2.h"

namespace Qor::Falvenor::Game {

// How enemies wander and when they chase. One configuration serves every enemy.
struct GameUnitEnemyAIConfig {
    // x: the smallest, y: the largest length of a wander step, world units.
    Platform::Vector2 WanderRadiusRange;
    // Distance from the player's unit below which a wandering enemy starts to chase; a chasing
    // enemy gives up beyond 1.5 times this distance.
    float ChaseRadius = 0.0f;
    // x: the shortest, y: the longest time in seconds between two wander steps.
    Platform::Vector2 WanderCooldownRange;
};

}  // namespace Qor::Falvenor::Game
