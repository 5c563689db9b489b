#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/ReactiveAssets/ReadOnlyReactiveAsset.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenTiming.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Presentation/Game/GameUnitColorEffects.h"

namespace Qor::Falvenor::Game::Presentation {

// Flashes a unit when it takes damage. While it shows a unit it follows the damage service's
// OnDamageUnit (the service read from its holder when the unit arrives; none, no flash) and keeps
// the events whose target is its unit. On each, the running flash is finished at once, then a new
// tween moves the colour effects' HitFlashIntensity from its current value to HitEffectEnd with
// HitEffectTiming (duration, easing, cycles, delays), on the world services' tween runner. When
// the model becomes empty, the running flash is finished at once.
class GameUnitHitEffectPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>> {
public:
    using DamageAsset = ReactiveAssets::ReadOnlyReactiveAsset<std::shared_ptr<IGameDamageService>>;

    // --- scene data ---
    void SetColorEffects(GameUnitColorEffects* effects);
    void SetDamageService(std::shared_ptr<DamageAsset> asset) { damageService = std::move(asset); }
    // Defaults: a flash to full white and back in 0.16 s.
    float hitEffectEnd = 1.0f;
    Platform::Tweens::TweenTiming hitEffectTiming{0.08f, {}, 2, Platform::Tweens::LoopType::Yoyo};

protected:
    void OnModelChanged(const std::shared_ptr<IGameUnitController>& model) override;
    void OnModelChangedToNull() override;

private:
    void Flash();

    Platform::Engine::WeakRef<GameUnitColorEffects> colorEffects;
    std::shared_ptr<DamageAsset> damageService;
    Platform::Tweens::TweenHandle tween;
};

}  // namespace Qor::Falvenor::Game::Presentation
