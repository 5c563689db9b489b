#pragma once
#include "common/BigNumbers/BigDouble.h"
#include "common/BigNumbers/ReactiveBigDouble.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Falvenor::Game {

// A unit's health, kept as a fraction of its MaxHealth stat so that a change of MaxHealth scales
// the points with it.
//
// Life: Enable starts a life (until the handles it adds are disposed); a unit is alive while its
// life lasts and its fraction is above 0. Liveness and lethality are read from this state, never
// from CurrentHealth, which reads 1 while MaxHealth is 0 (as it is before a new life's stats are
// applied and after they are taken off).
class IGameUnitHealthController {
public:
    virtual ~IGameUnitHealthController() = default;

    // The unit's MaxHealth stat.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& MaxHealth() = 0;
    // Health as a fraction of MaxHealth, 0 ... 1.
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& CurrentHealthFraction() = 0;
    // Health in points: fraction x MaxHealth, or 1 while MaxHealth is 0.
    virtual Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentHealth() = 0;

    virtual void Heal(const BigDouble& healAmount) = 0;
    virtual void Reset() = 0;
    virtual void TakeDamage(const BigDouble& damage) = 0;
    // Starts regeneration for the current life; its handles go into `disposables`.
    virtual void Enable(Platform::Rx::CompositeDisposable& disposables) = 0;

    // Whether the current life lasts and its fraction is above 0.
    virtual bool IsAlive() const = 0;
    // Whether TakeDamage(damage) now would end a life that is alive: false for a unit already at
    // zero health or out of play, and for a negative amount.
    virtual bool IsLethal(const BigDouble& damage) const = 0;

protected:
    IGameUnitHealthController() = default;
};

}  // namespace Qor::Falvenor::Game
