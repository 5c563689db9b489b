#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "platform/core/Vector2.h"

namespace Qor::Falvenor::Game {

// How enemies are spawned while one stage runs.
struct GameUnitSpawnerConfig {
    // Number of units besides the player's that the refill keeps in play.
    std::int32_t TargetSpawnCount = 0;
    // x: smallest, y: largest distance from the player's unit at which an enemy is placed.
    Platform::Vector2 SpawnDistanceToPlayerRange;
    // Carried by the configuration; nothing in the battle reads it.
    float DespawnDistanceToPlayer = 0.0f;
    // Multiplier of each spawned enemy's attributes and experience reward.
    BigDouble DifficultyMultiplier = BigDouble::One;
    // Unit types (GameUnitConfig::TypeId) the refill picks from.
    std::vector<std::string> SpawnableUnitTypeIds;
};

}  // namespace Qor::Falvenor::Game
