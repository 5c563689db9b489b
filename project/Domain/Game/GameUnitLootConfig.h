#pragma once
#include "common/BigNumbers/BigDouble.h"

namespace Qor::Falvenor::Game {

// What a defeated enemy pays. One configuration serves every enemy.
struct GameUnitLootConfig {
    // Chance, 0 ... 1, that a defeat also pays one gear-chest key.
    float KeyDropChance = 0.0f;
    // How far below GoldDropMax the soft-currency amount of one defeat can fall: a defeat pays
    // between GoldDropMax - GoldDropMin and GoldDropMax.
    BigDouble GoldDropMin;
    // The largest soft-currency amount of one defeat.
    BigDouble GoldDropMax;
};

}  // namespace Qor::Falvenor::Game
