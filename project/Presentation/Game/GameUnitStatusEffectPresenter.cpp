/*
 * Drives the poison tint of one unit from its damage-over-time list. Each count change leads to a
 * fresh scan of the list and then to Tint, which replaces the running tween held in poisonTween.
 */
#include "project/Presentation/Game/GameUnitStatusEffectPresenter.h"

#include "platform/world/WorldServices.h"
#include "project/Domain/Game/IDamageOverTimeEffect.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitStatusEffectPresenter::SetColorEffects(GameUnitColorEffects* effects) {
    colorEffects = effects != nullptr ? Platform::Engine::WeakRef<GameUnitColorEffects>(*effects)
                                      : Platform::Engine::WeakRef<GameUnitColorEffects>();
}

void GameUnitStatusEffectPresenter::OnModelChanged(
    const std::shared_ptr<IGameUnitStatusEffectController>& model) {
    const Platform::Engine::WeakRef<GameUnitStatusEffectPresenter> self(*this);
    const std::weak_ptr<IGameUnitStatusEffectController> weakModel = model;
    ModelSubscriptions().Add(
        model->DamageOverTimeEffects().ObserveCountChanged(true).Subscribe([self, weakModel](int) {
            auto* presenter = self.Get();
            const auto effects = weakModel.lock();
            if (presenter == nullptr || !effects) return;
            bool poisoned = false;
            // The callback gets only a count, so the whole list is scanned: when one of two
            // poisons ends, the other still keeps the result true.
            for (const auto& effect : effects->DamageOverTimeEffects().Items())
                if (effect && effect->Type() == DamageOverTimeEffectType::Poison) poisoned = true;
            presenter->Tint(poisoned);
        }));
}

void GameUnitStatusEffectPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    // The intensity stays at the tween's end value until the next model's first delivery moves it
    // to that unit's state.
    poisonTween.Complete();
}

void GameUnitStatusEffectPresenter::Tint(bool poisoned) {
    // Finishing first keeps two tweens from writing the same value. A second poison arriving
    // halfway through the tint jumps the intensity to 1, and the new tween then runs from 1 to 1.
    poisonTween.Complete();
    auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    if (services == nullptr || !colorEffects) return;
    const Platform::Engine::WeakRef<GameUnitColorEffects> effects = colorEffects;
    auto& next = services->Tweens().To<float>(
        [effects] {
            const auto* live = effects.Get();
            return live != nullptr ? live->PoisonIntensity() : 0.0f;
        },
        [effects](float value) {
            if (auto* live = effects.Get()) live->SetPoisonIntensity(value);
        },
        poisoned ? 1.0f : 0.0f, TintSeconds);
    // Bound to the lifetime of the colour effects, the object the tween writes to, rather than to
    // this presenter.
    next.SetTarget(colorEffects->LifetimeGuard());
    poisonTween = next;
}

}  // namespace Qor::Falvenor::Game::Presentation
