/*
 * Filters the damage service's events down to the shown unit and answers each with a tween of the
 * colour effects' hit flash. One handle holds the current tween, so a new hit or the loss of the
 * model can finish it.
 */
#include "project/Presentation/Game/GameUnitHitEffectPresenter.h"

#include "platform/world/WorldServices.h"
#include "project/Domain/Game/IDamage.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitHitEffectPresenter::SetColorEffects(GameUnitColorEffects* effects) {
    colorEffects = effects != nullptr ? Platform::Engine::WeakRef<GameUnitColorEffects>(*effects)
                                      : Platform::Engine::WeakRef<GameUnitColorEffects>();
}

void GameUnitHitEffectPresenter::OnModelChanged(const std::shared_ptr<IGameUnitController>& model) {
    // The service is read only here: one that arrives later is not followed until the model
    // changes again.
    if (!damageService || !damageService->HasValue() || !damageService->Value()) return;
    const Platform::Engine::WeakRef<GameUnitHitEffectPresenter> self(*this);
    // This raw pointer is only compared with the damage target, never dereferenced, so the handler
    // needs no ownership of the unit.
    const IGameUnitController* shown = model.get();
    ModelSubscriptions().Add(
        damageService->Value()->OnDamageUnit().Subscribe([self, shown](const IDamage& damage) {
            if (damage.Target().get() != shown) return;
            if (auto* presenter = self.Get()) presenter->Flash();
        }));
}

void GameUnitHitEffectPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    tween.Complete();
}

void GameUnitHitEffectPresenter::Flash() {
    // Finishing the old flash first keeps two tweens from writing the same intensity, and it
    // happens even when no new one can start.
    tween.Complete();
    auto* services = Platform::World::WorldServices::TryOf(GetEngine());
    if (services == nullptr || !colorEffects) return;
    // The tween callbacks capture this weak copy rather than the presenter, so they do nothing
    // harmful once the colour effects are gone.
    const Platform::Engine::WeakRef<GameUnitColorEffects> effects = colorEffects;
    auto& next = services->Tweens().To<float>(
        [effects] {
            const auto* live = effects.Get();
            return live != nullptr ? live->HitFlashIntensity() : 0.0f;
        },
        [effects](float value) {
            if (auto* live = effects.Get()) live->SetHitFlash(value);
        },
        hitEffectEnd, hitEffectTiming.duration);
    next.SetTiming(hitEffectTiming);
    next.SetTarget(colorEffects->LifetimeGuard());
    tween = next;
}

}  // namespace Qor::Falvenor::Game::Presentation
