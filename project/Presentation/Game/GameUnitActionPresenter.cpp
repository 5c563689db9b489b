/*
 * Hands one action, and its config, down to child presenters and drives the cooldown sliders from
 * the action's remaining time. Children are set before the cooldown subscription is made.
 */
#include "project/Presentation/Game/GameUnitActionPresenter.h"

#include <algorithm>
#include <cmath>

namespace Qor::Falvenor::Game::Presentation {

float GameUnitActionPresenter::CooldownFraction(const GameUnitActionConfig* config,
                                                float remaining) {
    if (config == nullptr) return 0.0f;
    // The negated test also sends a NaN cooldown to 1, which a plain "<= 0" would let through.
    if (!(config->Cooldown > 0.0f)) return 1.0f;
    const float fraction = 1.0f - remaining / config->Cooldown;
    // With cooldown 4, remaining 1 gives 0.75 and remaining 5 gives -0.25, clamped to 0. NaN is
    // tested first because clamp would pass it on.
    return std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
}

void GameUnitActionPresenter::OnModelChanged(const ActionPtr& model) {
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(model);
    for (const ConfigPresenter& sub : configPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(model->Config());
    const Platform::Engine::WeakRef<GameUnitActionPresenter> self(*this);
    // Held weakly so that a subscription to the action does not keep that same action alive.
    const std::weak_ptr<IGameUnitActionController> weakModel = model;
    ModelSubscriptions().Add(
        model->CooldownRemaining().Subscribe([self, weakModel](float remaining) {
            auto* presenter = self.Get();
            const auto action = weakModel.lock();
            if (presenter == nullptr || !action) return;
            const float fraction = CooldownFraction(action->Config().get(), remaining);
            for (const auto& slider : presenter->cooldownSliders)
                if (auto* live = slider.Get()) live->SetValue(fraction);
        }));
}

// The sliders are not touched here, so they keep their last value.
void GameUnitActionPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (const ConfigPresenter& sub : configPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
}

}  // namespace Qor::Falvenor::Game::Presentation
