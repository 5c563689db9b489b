#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatPropertyContainer.h"
#include "platform/rx/Disposable.h"
#include "project/Domain/Game/GameUnitStatsConfig.h"
#include "project/Domain/Game/IGameUnitStatContainer.h"

namespace Qor::Falvenor::Game {

// The fourteen stats of one unit object, built once and kept for all its lives.
//
// Each stat is a BigDouble pipeline stat over the base value 0. At construction the derived
// stats get additive inputs that follow their attribute at once:
//   MaxHealth   += Vitality x HealthPerVitality      HealthRegen += Vitality x
//   HealthRegenPerVitality MaxMana     += Wisdom x ManaPerWisdom            ManaRegen   += Wisdom x
//   ManaRegenPerWisdom Damage      += Strength x DamagePerStrength      MovementSpeed += Agility x
//   MovementSpeedPerAgility CritChance  += Agility x CritChancePerAgility    EvadeChance += Agility
//   x EvadeChancePerAgility CriticalDamage = (its own modifiers + Damage) x
//   BaseCritDamageMultiplier
// These inputs last as long as the container. Every other modifier is added by its owner with a
// handle that the owner disposes.
//
// The stats are also listed by id (GameUnitStatIds) in the order Strength, Agility, Wisdom,
// Vitality, MaxHealth, MaxMana, Damage, HealthRegen, ManaRegen, CriticalDamage, MovementSpeed,
// CritChance, EvadeChance, ExperienceReward; an unknown id is a KeyNotFoundException
// "Stat with id '<id>' not found.".
class GameUnitStatContainer final : public IGameUnitStatContainer {
public:
    explicit GameUnitStatContainer(GameUnitStatsConfig config);
    GameUnitStatContainer(const GameUnitStatContainer&) = delete;
    GameUnitStatContainer& operator=(const GameUnitStatContainer&) = delete;

    const GameUnitStatsConfig& Config() const override { return config; }

    const StatPropertyPtr& MaxHealth() const override { return maxHealth; }
    const StatPropertyPtr& MaxMana() const override { return maxMana; }
    const StatPropertyPtr& Damage() const override { return damage; }
    const StatPropertyPtr& HealthRegen() const override { return healthRegen; }
    const StatPropertyPtr& ManaRegen() const override { return manaRegen; }
    const StatPropertyPtr& CriticalDamage() const override { return criticalDamage; }
    const StatPropertyPtr& MovementSpeed() const override { return movementSpeed; }
    const StatPropertyPtr& CritChance() const override { return critChance; }
    const StatPropertyPtr& EvadeChance() const override { return evadeChance; }
    const StatPropertyPtr& Strength() const override { return strength; }
    const StatPropertyPtr& Agility() const override { return agility; }
    const StatPropertyPtr& Wisdom() const override { return wisdom; }
    const StatPropertyPtr& Vitality() const override { return vitality; }
    const StatPropertyPtr& ExperienceReward() const override { return experienceReward; }

    using IGameUnitStatContainer::GetStatProperty;
    std::vector<std::shared_ptr<ProcessingPipelines::IProcessingPipelineStatProperty<>>>
    AllStatProperties() const override;
    std::shared_ptr<ProcessingPipelines::IProcessingPipelineStatProperty<>> GetStatProperty(
        std::string_view statId) const override;

private:
    // The by-id list, filled once by the constructor.
    class Properties final : public ProcessingPipelines::ProcessingPipelineStatPropertyContainer {
    public:
        StatPropertyPtr Add(std::string_view id);
    };

    void AddScaled(const StatPropertyPtr& stat, const StatPropertyPtr& source, BigDouble factor);

    GameUnitStatsConfig config;
    Properties properties;
    StatPropertyPtr strength;
    StatPropertyPtr agility;
    StatPropertyPtr wisdom;
    StatPropertyPtr vitality;
    StatPropertyPtr maxHealth;
    StatPropertyPtr maxMana;
    StatPropertyPtr damage;
    StatPropertyPtr healthRegen;
    StatPropertyPtr manaRegen;
    StatPropertyPtr criticalDamage;
    StatPropertyPtr movementSpeed;
    StatPropertyPtr critChance;
    StatPropertyPtr evadeChance;
    StatPropertyPtr experienceReward;
    // The derived inputs; last, so they are taken off before the stats go.
    std::vector<Platform::Rx::Disposable> derivedInputs;
};

}  // namespace Qor::Falvenor::Game
