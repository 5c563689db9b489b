#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "common/ProcessingPipelines/IProcessingPipelineStatProperty.h"
#include "common/ProcessingPipelines/IProcessingPipelineStatPropertyContainer.h"
#include "project/Domain/Game/GameUnitAttribute.h"
#include "project/Domain/Game/GameUnitStatsConfig.h"

namespace Qor::Falvenor::Game {

// A unit's fourteen BigDouble stats, each a pipeline stat that configurations modify through
// handles (disposing a handle takes its modifier off). The stat properties are also reachable by
// id (GameUnitStatIds) through the property container it extends.
class IGameUnitStatContainer
    : public ProcessingPipelines::IProcessingPipelineStatPropertyContainer {
public:
    using StatProperty = ProcessingPipelines::IProcessingPipelineStatProperty<BigDouble>;
    using StatPropertyPtr = std::shared_ptr<StatProperty>;

    virtual const GameUnitStatsConfig& Config() const = 0;

    virtual const StatPropertyPtr& MaxHealth() const = 0;
    virtual const StatPropertyPtr& MaxMana() const = 0;
    virtual const StatPropertyPtr& Damage() const = 0;
    virtual const StatPropertyPtr& HealthRegen() const = 0;
    virtual const StatPropertyPtr& ManaRegen() const = 0;
    virtual const StatPropertyPtr& CriticalDamage() const = 0;
    virtual const StatPropertyPtr& MovementSpeed() const = 0;
    virtual const StatPropertyPtr& CritChance() const = 0;
    virtual const StatPropertyPtr& EvadeChance() const = 0;
    virtual const StatPropertyPtr& Strength() const = 0;
    virtual const StatPropertyPtr& Agility() const = 0;
    virtual const StatPropertyPtr& Wisdom() const = 0;
    virtual const StatPropertyPtr& Vitality() const = 0;
    virtual const StatPropertyPtr& ExperienceReward() const = 0;

    // 1 + (the attribute's current value / PrimaryAttributeScalingDivider): with Strength 50 and
    // the default divider, 1.5. A value outside the four attributes is an
    // ArgumentOutOfRangeException for "attribute" carrying the value.
    BigDouble GetMultiplierForScalingAttribute(GameUnitAttribute attribute) const;
    // The stat of the attribute; errors as above.
    const StatPropertyPtr& GetAttribute(GameUnitAttribute attribute) const;

protected:
    IGameUnitStatContainer() = default;
};

}  // namespace Qor::Falvenor::Game
