/*
 * Builds a unit's stats as processing pipelines and wires the derived ones to the attributes they
 * depend on. The constructor registers each stat by id and then adds reactive inputs, so a change
 * to an attribute flows into its dependent stats without any recalculation call. Strength also
 * reaches CriticalDamage, by way of Damage. The handles of these inputs are kept in derivedInputs,
 * which ties the wiring to the container's lifetime. The interface's shared helpers for picking an
 * attribute and turning it into a multiplier are defined here as well.
 */
#include "project/Domain/Game/GameUnitStatContainer.h"

#include <string>
#include <utility>

#include "common/ProcessingPipelines/ProcessingPipelineStatBigDouble.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatProperty.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "project/Domain/Game/GameUnitStatIds.h"

namespace Qor::Falvenor::Game {

namespace {

// Reports the numeric value, because a value outside the enumeration has no name to show.
[[noreturn]] void ThrowUnknownAttribute(GameUnitAttribute attribute) {
    throw Platform::ArgumentOutOfRangeException(
        "attribute", "Specified argument was out of the range of valid values. Actual value was " +
                         std::to_string(static_cast<std::int32_t>(attribute)) + ".");
}

}  // namespace

// Gives 1 plus the attribute's points divided by the configured divider. With the default divider
// of 100, 50 points give 1.5 and 0 points give 1, which leaves a scaled amount unchanged.
BigDouble IGameUnitStatContainer::GetMultiplierForScalingAttribute(
    GameUnitAttribute attribute) const {
    const BigDouble& points = GetAttribute(attribute)->Value();
    return BigDouble::One + points / BigDouble(Config().PrimaryAttributeScalingDivider);
}

const IGameUnitStatContainer::StatPropertyPtr& IGameUnitStatContainer::GetAttribute(
    GameUnitAttribute attribute) const {
    // There is no default case, so a compiler can warn when a new attribute is not handled. A
    // value cast from an unlisted number falls through to the throw below.
    switch (attribute) {
        case GameUnitAttribute::Strength:
            return Strength();
        case GameUnitAttribute::Agility:
            return Agility();
        case GameUnitAttribute::Wisdom:
            return Wisdom();
        case GameUnitAttribute::Vitality:
            return Vitality();
    }
    ThrowUnknownAttribute(attribute);
}

// Creates a stat with its own pipeline over a base of zero and registers it under the id. The
// returned pointer is the one the container keeps as a member, so lookup by id and the named
// getter reach the same stat.
IGameUnitStatContainer::StatPropertyPtr GameUnitStatContainer::Properties::Add(
    std::string_view id) {
    using ProcessingPipelines::ProcessingPipelineStatBigDouble;
    using ProcessingPipelines::ProcessingPipelineStatProperty;
    return AddStatProperty(std::make_shared<ProcessingPipelineStatProperty<BigDouble>>(
        std::string(id), std::make_shared<ProcessingPipelineStatBigDouble>(), BigDouble::Zero));
}

// Members are initialised in the order they are declared, so properties must stay declared ahead
// of the stats whose initialisers call it. The order of the stats also sets their order in the
// by-id list.
GameUnitStatContainer::GameUnitStatContainer(GameUnitStatsConfig config)
    : config(std::move(config)),
      strength(properties.Add(GameUnitStatIds::Strength)),
      agility(properties.Add(GameUnitStatIds::Agility)),
      wisdom(properties.Add(GameUnitStatIds::Wisdom)),
      vitality(properties.Add(GameUnitStatIds::Vitality)),
      maxHealth(properties.Add(GameUnitStatIds::MaxHealth)),
      maxMana(properties.Add(GameUnitStatIds::MaxMana)),
      damage(properties.Add(GameUnitStatIds::Damage)),
      healthRegen(properties.Add(GameUnitStatIds::HealthRegen)),
      manaRegen(properties.Add(GameUnitStatIds::ManaRegen)),
      criticalDamage(properties.Add(GameUnitStatIds::CriticalDamage)),
      movementSpeed(properties.Add(GameUnitStatIds::MovementSpeed)),
      critChance(properties.Add(GameUnitStatIds::CritChance)),
      evadeChance(properties.Add(GameUnitStatIds::EvadeChance)),
      experienceReward(properties.Add(GameUnitStatIds::ExperienceReward)) {
    // Reads the member, as the parameter of the same name has been moved from.
    const GameUnitStatsConfig& c = this->config;
    // With the default factors, 10 points of Vitality add 100 to MaxHealth and 1 to HealthRegen.
    AddScaled(maxHealth, vitality, c.HealthPerVitality);
    AddScaled(maxMana, wisdom, c.ManaPerWisdom);
    AddScaled(damage, strength, c.DamagePerStrength);
    AddScaled(healthRegen, vitality, c.HealthRegenPerVitality);
    AddScaled(manaRegen, wisdom, c.ManaRegenPerWisdom);
    AddScaled(movementSpeed, agility, c.MovementSpeedPerAgility);
    AddScaled(critChance, agility, BigDouble(c.CritChancePerAgility));
    AddScaled(evadeChance, agility, BigDouble(c.EvadeChancePerAgility));
    // Critical damage takes the live Damage stat as an input, so anything that raises Damage
    // raises it too. With the defaults, 10 Strength gives 20 Damage and, doubled, 40
    // CriticalDamage.
    derivedInputs.push_back(
        criticalDamage->GenericPipeline()->Add(ProcessingPipelines::PropertyOf<BigDouble>(damage)));
    derivedInputs.push_back(
        criticalDamage->GenericPipeline()->Multiply(c.BaseCritDamageMultiplier));
}

// Adds source x factor to the stat as a live input. The factor is captured by value because the
// projection outlives this call, and the returned handle is stored because it governs how long the
// input stays in place.
void GameUnitStatContainer::AddScaled(const StatPropertyPtr& stat, const StatPropertyPtr& source,
                                      BigDouble factor) {
    auto scaled = Platform::Rx::ToReadOnlyReactiveProperty(Platform::Rx::Select(
        source, [factor](const BigDouble& points) { return points * factor; }));
    derivedInputs.push_back(stat->GenericPipeline()->Add(
        ProcessingPipelines::PropertyOf<BigDouble>(std::move(scaled))));
}

std::vector<std::shared_ptr<ProcessingPipelines::IProcessingPipelineStatProperty<>>>
GameUnitStatContainer::AllStatProperties() const {
    return properties.AllStatProperties();
}

std::shared_ptr<ProcessingPipelines::IProcessingPipelineStatProperty<>>
GameUnitStatContainer::GetStatProperty(std::string_view statId) const {
    return properties.GetStatProperty(statId);
}

}  // namespace Qor::Falvenor::Game
