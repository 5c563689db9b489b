#pragma once
#include <memory>

#include "common/BigNumbers/BigDouble.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "project/Domain/Game/IGameUnitHealthController.h"
#include "project/Domain/Game/IGameUnitStatContainer.h"

namespace Qor::Falvenor::Game {

// Health as a fraction of the MaxHealth stat, built once per unit object.
//
// Damage and healing are first turned into a 32-bit float share of the current MaxHealth:
//   TakeDamage: fraction = max(0, fraction - min(share, 1))
//   Heal:       fraction = min(1, fraction + share)
// While MaxHealth is 0 (or below) there is nothing to divide by: a positive amount counts as the
// whole health (share 1) and 0 as nothing, so neither ever divides by zero. CurrentHealth follows
// the fraction and MaxHealth at once: fraction x MaxHealth, or 1 while MaxHealth is 0.
//
// Negative amounts are refused with ArgumentOutOfRangeException, "Damage must be non-negative."
// (parameter "damage") and "Heal amount must be non-negative." (parameter "healAmount"); the
// fraction is unchanged then.
//
// Life: Enable starts a life and regenerates Heal(HealthRegen x delta time) on every frame update
// of the frame source in which the fraction is above 0; both end when the handle it adds to
// `disposables` is disposed. Healing a unit that is not alive (zero health, or out of play) changes
// nothing, so a life that has ended cannot be revived into one that never dies again.
class GameUnitHealthController final : public IGameUnitHealthController {
public:
    // Null arguments are ArgumentNullExceptions naming them.
    GameUnitHealthController(std::shared_ptr<IGameUnitStatContainer> stats,
                             std::shared_ptr<Platform::Engine::IFrameSource> frames);
    ~GameUnitHealthController() override;
    GameUnitHealthController(const GameUnitHealthController&) = delete;
    GameUnitHealthController& operator=(const GameUnitHealthController&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& MaxHealth() override { return *maxHealth; }
    Platform::Rx::IReadOnlyReactiveProperty<float>& CurrentHealthFraction() override {
        return currentHealthFraction;
    }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& CurrentHealth() override {
        return currentHealth;
    }

    void Heal(const BigDouble& healAmount) override;
    void Reset() override;
    void TakeDamage(const BigDouble& damage) override;
    void Enable(Platform::Rx::CompositeDisposable& disposables) override;

    bool IsAlive() const override { return lifeActive && currentHealthFraction.Value() > 0.0f; }
    bool IsLethal(const BigDouble& damage) const override;

private:
    float ShareOfMaxHealth(const BigDouble& amount) const;
    float FractionAfterDamage(const BigDouble& damage) const;
    void UpdateCurrentHealth();

    Platform::Rx::ReactiveProperty<float> currentHealthFraction{1.0f};
    std::shared_ptr<IGameUnitStatContainer> stats;
    std::shared_ptr<Platform::Engine::IFrameSource> frames;
    IGameUnitStatContainer::StatPropertyPtr maxHealth;
    Platform::Rx::ReactiveProperty<BigDouble> currentHealth;
    bool lifeActive = false;
    Platform::Rx::Disposable fractionSubscription;
    Platform::Rx::Disposable maxHealthSubscription;
};

}  // namespace Qor::Falvenor::Game
