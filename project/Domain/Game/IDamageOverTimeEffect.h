#pragma once
#include "common/BigNumbers/BigDouble.h"
#include "project/Domain/Game/DamageOverTimeEffectType.h"

namespace Qor::Falvenor::Game {

// One damage-over-time effect on a unit (GameUnitStatusEffectController::IDamageOverTimeEffect).
class IDamageOverTimeEffect {
public:
    virtual ~IDamageOverTimeEffect() = default;

    virtual DamageOverTimeEffectType Type() const = 0;
    // The damage of one tick.
    virtual const BigDouble& DamagePerSecond() const = 0;
    // Seconds, as given when the effect was added.
    virtual float Duration() const = 0;
    // Seconds left; lowered by 1 at each tick.
    virtual float TimeRemaining() const = 0;

protected:
    IDamageOverTimeEffect() = default;
};

}  // namespace Qor::Falvenor::Game
