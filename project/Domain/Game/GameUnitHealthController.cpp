/*
 * Stores health as a fraction and derives the absolute amount from it. Damage, healing and Reset
 * write only the fraction; subscriptions to it and to MaxHealth then recompute CurrentHealth. A
 * change of MaxHealth therefore keeps the proportion: at fraction 0.5, raising it from 100 to 200
 * moves CurrentHealth from 50 to 100.
 */
#include "project/Domain/Game/GameUnitHealthController.h"

#include <algorithm>
#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Game {

// maxHealth is read through the stats member, so stats must stay declared before it.
GameUnitHealthController::GameUnitHealthController(
    std::shared_ptr<IGameUnitStatContainer> stats,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : stats(Platform::NotNull(std::move(stats), "stats")),
      frames(Platform::NotNull(std::move(frames), "frames")),
      maxHealth(this->stats->MaxHealth()) {
    UpdateCurrentHealth();
    fractionSubscription =
        currentHealthFraction.Subscribe([this](float) { UpdateCurrentHealth(); });
    maxHealthSubscription =
        maxHealth->Subscribe([this](const BigDouble&) { UpdateCurrentHealth(); });
}

void GameUnitHealthController::UpdateCurrentHealth() {
    const BigDouble& max = maxHealth->Value();
    if (max == BigDouble::Zero) {
        currentHealth.Set(BigDouble::One);
    } else {
        currentHealth.Set(BigDouble(currentHealthFraction.Value()) * max);
    }
}

// The result is not capped: 500 against a maximum of 200 gives 2.5, and the callers limit it.
float GameUnitHealthController::ShareOfMaxHealth(const BigDouble& amount) const {
    const BigDouble& max = maxHealth->Value();
    if (!(max > BigDouble::Zero)) return amount > BigDouble::Zero ? 1.0f : 0.0f;
    return BigDoubleVexloExtensions::ToFloat(amount / max);
}

// From fraction 0.75, damage 50 of 200 is share 0.25 and leaves 0.5.
float GameUnitHealthController::FractionAfterDamage(const BigDouble& damage) const {
    const float share = ShareOfMaxHealth(damage);
    return std::max(0.0f, currentHealthFraction.Value() - std::min(share, 1.0f));
}

void GameUnitHealthController::TakeDamage(const BigDouble& damage) {
    if (damage < BigDouble::Zero)
        throw Platform::ArgumentOutOfRangeException("damage", "Damage must be non-negative.");
    currentHealthFraction.Set(FractionAfterDamage(damage));
}

// Shares its arithmetic with TakeDamage, so float rounding cannot make the forecast and the actual
// hit disagree while health is unchanged.
bool GameUnitHealthController::IsLethal(const BigDouble& damage) const {
    if (!IsAlive() || damage < BigDouble::Zero) return false;
    return FractionAfterDamage(damage) <= 0.0f;
}

void GameUnitHealthController::Heal(const BigDouble& healAmount) {
    if (healAmount < BigDouble::Zero)
        throw Platform::ArgumentOutOfRangeException("healAmount",
                                                    "Heal amount must be non-negative.");
    // Comes after the sign check, so a negative amount throws even for a dead unit.
    if (!IsAlive()) return;
    const float share = ShareOfMaxHealth(healAmount);
    currentHealthFraction.Set(std::min(1.0f, currentHealthFraction.Value() + share));
}

// Writes the fraction directly, because Heal would refuse a unit at zero health.
void GameUnitHealthController::Reset() { currentHealthFraction.Set(1.0f); }

void GameUnitHealthController::Enable(Platform::Rx::CompositeDisposable& disposables) {
    lifeActive = true;
    disposables.Add(Platform::Rx::Disposable::Create([this] { lifeActive = false; }));
    disposables.Add(frames->EveryFrame(Platform::Tasks::FramePhase::Update)
                        .Subscribe([this](const Platform::Rx::FrameTick& tick) {
                            // With HealthRegen 5, a 0.02 s frame heals 0.1, which is 0.001 of a
                            // maximum of 100.
                            if (currentHealthFraction.Value() > 0.0f)
                                Heal(stats->HealthRegen()->Value() * BigDouble(tick.deltaTime));
                        }));
}

GameUnitHealthController::~GameUnitHealthController() = default;

}  // namespace Qor::Falvenor::Game
