/*
 * Supplies the string constants under which GameUnitStatContainer registers its stats, so that
 * registration and lookup share one spelling.
 */
#pragma once
#include <string_view>

namespace Qor::Falvenor::Game {

// The ids of a unit's fourteen stats; configurations name stats by them. Each value equals its
// name.
struct GameUnitStatIds final {
    // The type is only a scope for constants, so creating an object of it is ruled out.
    GameUnitStatIds() = delete;

    // The views point at string literals, which last for the whole program, so they can be kept
    // without copying.
    static constexpr std::string_view MaxHealth = "MaxHealth";
    static constexpr std::string_view MaxMana = "MaxMana";
    static constexpr std::string_view Damage = "Damage";
    static constexpr std::string_view HealthRegen = "HealthRegen";
    static constexpr std::string_view ManaRegen = "ManaRegen";
    static constexpr std::string_view CriticalDamage = "CriticalDamage";
    static constexpr std::string_view MovementSpeed = "MovementSpeed";
    static constexpr std::string_view CritChance = "CritChance";
    static constexpr std::string_view EvadeChance = "EvadeChance";
    // These four are the attributes from which the container derives other stats.
    static constexpr std::string_view Strength = "Strength";
    static constexpr std::string_view Agility = "Agility";
    static constexpr std::string_view Wisdom = "Wisdom";
    static constexpr std::string_view Vitality = "Vitality";
    static constexpr std::string_view ExperienceReward = "ExperienceReward";
};

}  // namespace Qor::Falvenor::Game
