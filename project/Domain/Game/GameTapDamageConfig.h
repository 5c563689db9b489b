#pragma once
#include "common/BigNumbers/BigDouble.h"

namespace Qor::Falvenor::Game {

// How the player's taps hurt the enemies around the tapped point.
struct GameTapDamageConfig {
    // Seconds of game time that must pass between two counted taps.
    float MinTapInterval = 0.05f;
    // Damage of one tap to each enemy it hits.
    BigDouble TapDamage;
    // Radius of the tap's circle, world units.
    float TapRadius = 0.0f;
};

}  // namespace Qor::Falvenor::Game
