/*
 * Names three kinds of effect as fixed 32-bit numbers from 0.
 */
#pragma once
#include <cstdint>

namespace Qor::Falvenor::Game {

enum class DamageOverTimeEffectType : std::int32_t { Poison = 0, Burn = 1, Bleed = 2 };

}  // namespace Qor::Falvenor::Game
