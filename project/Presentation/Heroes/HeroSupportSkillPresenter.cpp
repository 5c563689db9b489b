/*
 * Binds a hero's support action to a nested presenter and fills a slider from the hits counted
 * since the last support attack. The two inputs arrive through separate subscriptions that cache
 * their value and call Show, which draws only when both are known.
 */
#include "project/Presentation/Heroes/HeroSupportSkillPresenter.h"

#include <algorithm>

#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Heroes::Presentation {

float HeroSupportSkillPresenter::Charge(bool hasSupportAction, const HeroConfig::Level* level,
                                        std::int32_t hits) {
    if (!hasSupportAction || level == nullptr || level->RequiredTapsSupportAction <= 0) return 0.0f;
    // With 20 taps required, 5 hits give 0.25, and 30 hits give 1.5, which is clamped to 1.
    const float charge =
        static_cast<float>(hits) / static_cast<float>(level->RequiredTapsSupportAction);
    return std::clamp(charge, 0.0f, 1.0f);
}

void HeroSupportSkillPresenter::OnModelChanged(const std::shared_ptr<IHeroLevelController>& model) {
    // Stored before the subscriptions below, because Show reads the level config through it and
    // may run as soon as they deliver a value.
    shown = model;
    hasSupportAction.reset();
    hits.reset();
    // The action presenter's slot follows the support action; the presenter is reached through
    // its handle on each value, so that one destroyed first is simply skipped.
    if (actionPresenter.Get() != nullptr) {
        const ActionPresenter target = actionPresenter;
        ModelSubscriptions().Add(
            model->SupportAction().Subscribe([target](const ActionPtr& action) {
                if (auto* presenter = target.Get()) presenter->Model().Set(action);
            }));
    }

    std::shared_ptr<Game::IGameTapDamageController> taps;
    if (tapDamageController && tapDamageController->HasValue()) taps = tapDamageController->Value();
    // The action presenter is already bound at this point, so only the slider goes without
    // updates.
    if (!taps) return;
    const Platform::Engine::WeakRef<HeroSupportSkillPresenter> self(*this);
    ModelSubscriptions().Add(model->SupportAction().Subscribe([self](const ActionPtr& action) {
        if (auto* presenter = self.Get()) {
            presenter->hasSupportAction = action != nullptr;
            presenter->Show();
        }
    }));
    // The tap-damage controller lives in the project's container, longer than the page.
    ModelSubscriptions().Add(taps->HitsSinceLastSupportAttack().Subscribe([self](std::int32_t n) {
        if (auto* presenter = self.Get()) {
            presenter->hits = n;
            presenter->Show();
        }
    }));
}

void HeroSupportSkillPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    // Show returns early once this is empty, and the level controller is no longer kept alive from
    // here.
    shown.reset();
    if (auto* presenter = actionPresenter.Get()) presenter->Model().Set(nullptr);
}

void HeroSupportSkillPresenter::Show() {
    if (!hasSupportAction || !hits || !shown) return;
    // The config is read afresh on each call and not subscribed to, so a level change alone moves
    // the slider only with the next hit count or action.
    const auto& level = shown->CurrentLevelConfig();
    const HeroConfig::Level* config = level.HasValue() ? level.Value().get() : nullptr;
    const float charge = Charge(*hasSupportAction, config, *hits);
    if (auto* slider = cooldownSlider.Get()) slider->SetValue(charge);
}

}  // namespace Qor::Falvenor::Heroes::Presentation
