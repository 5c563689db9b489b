#pragma once
#include "common/BigNumbers/BigDouble.h"

namespace Qor::Falvenor::Game {

// The per-point factors that derive a unit's stats from its attributes. One configuration serves
// every unit. The BigDouble defaults of a tenth and a twentieth are made from the 32-bit floats
// 0.1 and 0.05, as the configuration tables give them.
struct GameUnitStatsConfig {
    // Attribute points per +1 of an action's scaling multiplier.
    float PrimaryAttributeScalingDivider = 100.0f;
    // MaxHealth per point of Vitality.
    BigDouble HealthPerVitality = BigDouble(10);
    // HealthRegen (health per second) per point of Vitality.
    BigDouble HealthRegenPerVitality = BigDouble(0.1f);
    // MaxMana per point of Wisdom.
    BigDouble ManaPerWisdom = BigDouble(5);
    // ManaRegen per point of Wisdom.
    BigDouble ManaRegenPerWisdom = BigDouble(0.05f);
    // Damage per point of Strength.
    BigDouble DamagePerStrength = BigDouble(2);
    // MovementSpeed (world units per second) per point of Agility.
    BigDouble MovementSpeedPerAgility = BigDouble(0.1f);
    // CritChance per point of Agility.
    float CritChancePerAgility = 0.0025f;
    // EvadeChance per point of Agility.
    float EvadeChancePerAgility = 0.0025f;
    // Factor of CriticalDamage over Damage.
    float BaseCritDamageMultiplier = 2.0f;
};

}  // namespace Qor::Falvenor::Game
