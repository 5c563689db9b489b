/*
 * Applies damage over time to one unit, with a single interval serving all of its effects.
 * AddDamageOverTimeEffect puts an effect in the active collection, Tick deals its damage and
 * counts it down, and spent effects move to a pool for reuse. Enable starts the interval for an
 * owner. Disable returns everything to the pool and makes further additions do nothing until the
 * next Enable.
 */
#include "project/Domain/Game/GameUnitStatusEffectController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"

namespace Qor::Falvenor::Game {

GameUnitStatusEffectController::GameUnitStatusEffectController(
    std::shared_ptr<IGameDamageService> damageService,
    std::shared_ptr<Platform::Engine::IFrameSource> frames)
    : damageService(std::move(damageService)),
      frames(Platform::NotNull(std::move(frames), "frames")) {}

void GameUnitStatusEffectController::AddDamageOverTimeEffect(DamageOverTimeEffectType type,
                                                             const BigDouble& damagePerSecond,
                                                             float duration) {
    if (isDisabled) return;
    std::shared_ptr<DamageOverTimeEffect> effect;
    if (damageOverTimeEffectPool.empty()) {
        effect = std::make_shared<DamageOverTimeEffect>();
    } else {
        effect = std::move(damageOverTimeEffectPool.back());
        damageOverTimeEffectPool.pop_back();
    }
    // A pooled effect still carries its previous values, so all four fields are overwritten before
    // the collection, and whoever observes it, receives the effect.
    effect->damagePerSecond = damagePerSecond;
    effect->type = type;
    effect->duration = duration;
    effect->timeRemaining = duration;
    damageOverTimeEffects.Add(std::move(effect));
}

void GameUnitStatusEffectController::Enable(Platform::Rx::CompositeDisposable& disposables,
                                            const std::shared_ptr<IGameUnitController>& owner) {
    isDisabled = false;
    this->owner = owner;
    disposables.Add(Platform::Rx::Interval(frames->Ticks(Platform::Tasks::FramePhase::Update), 1.0f)
                        .Subscribe([this] { Tick(); }));
}

void GameUnitStatusEffectController::Tick() {
    // Holds the owner for the whole tick, so it cannot be destroyed while damage is being dealt.
    const std::shared_ptr<IGameUnitController> target = owner.lock();
    if (!target) return;
    // Walking backwards means that removing the effect at i does not shift those still to be
    // visited.
    for (int i = damageOverTimeEffects.Count() - 1; i >= 0; --i) {
        if (i >= damageOverTimeEffects.Count()) continue;  // a handler removed effects meanwhile
        auto effect = std::static_pointer_cast<DamageOverTimeEffect>(damageOverTimeEffects.At(i));
        damageService->Damage(target, effect->damagePerSecond);
        // Dealing damage can lead to Disable, which has then already emptied the collection and
        // pooled the effects.
        if (isDisabled) return;
        // Each tick deals the full per-second damage, even for a part of a second. A duration of
        // 2.5 goes to 1.5, 0.5 and -0.5, so it deals damage three times.
        effect->timeRemaining -= 1.0f;
        if (effect->timeRemaining <= 0.0f) ReturnToPool(i);
    }
}

void GameUnitStatusEffectController::ReturnToPool(int index) {
    // Takes its own reference first, so the effect outlives its removal and can be pooled.
    auto effect = std::static_pointer_cast<DamageOverTimeEffect>(damageOverTimeEffects.At(index));
    damageOverTimeEffects.RemoveAt(index);
    damageOverTimeEffectPool.push_back(std::move(effect));
}

void GameUnitStatusEffectController::Disable() {
    // Set before the collection is cleared, so a handler reacting to the clearing cannot add a new
    // effect.
    isDisabled = true;
    owner.reset();
    for (const auto& effect : damageOverTimeEffects.Items())
        damageOverTimeEffectPool.push_back(std::static_pointer_cast<DamageOverTimeEffect>(effect));
    damageOverTimeEffects.Clear();
}

GameUnitStatusEffectController::~GameUnitStatusEffectController() = default;

}  // namespace Qor::Falvenor::Game
