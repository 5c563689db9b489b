#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "project/Domain/Game/IGameUnitStatusEffectController.h"
#include "project/Presentation/Game/GameUnitColorEffects.h"

namespace Qor::Falvenor::Game::Presentation {

// Tints a poisoned unit green. It follows the count of the unit's DamageOverTimeEffects (the
// current count at once); on each delivery the running tint tween is finished at once, then a new
// one moves the colour effects' PoisonIntensity from its current value to 1 while at least one
// Poison effect is on the unit (0 otherwise) over TintSeconds, on the world services' tween
// runner. Every delivery restarts the tween, even when the poisoned state stays the same; Burn
// and Bleed show nothing. When the model becomes empty, the running tween is finished at once.
class GameUnitStatusEffectPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                                std::shared_ptr<IGameUnitStatusEffectController>> {
public:
    static constexpr float TintSeconds = 0.2f;

    // --- scene data ---
    void SetColorEffects(GameUnitColorEffects* effects);

protected:
    void OnModelChanged(const std::shared_ptr<IGameUnitStatusEffectController>& model) override;
    void OnModelChangedToNull() override;

private:
    void Tint(bool poisoned);

    Platform::Engine::WeakRef<GameUnitColorEffects> colorEffects;
    Platform::Tweens::TweenHandle poisonTween;
};

}  // namespace Qor::Falvenor::Game::Presentation
