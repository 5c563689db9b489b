/*
 * Fans one unit out to the child presenters set up in the scene. A new model is pushed straight to
 * the unit, health and status effect children, while the action lists are refilled through a
 * subscription that lasts as long as the model does. Children are held weakly, so one that was
 * destroyed is skipped.
 */
#include "project/Presentation/Game/GameUnitPresenter.h"

#include "project/Domain/Game/GameUnitActionConfig.h"

namespace Qor::Falvenor::Game::Presentation {

std::vector<GameUnitPresenter::ActionPtr> GameUnitPresenter::ShownActions(
    IGameUnitController& unit) const {
    std::vector<ActionPtr> shown;
    for (const ActionPtr& action : unit.Actions().Items()) {
        if (!action) continue;
        // A missing config counts as having no icon; with the filter off, such an action is kept.
        if (filterActionsWithNoIcon && (!action->Config() || action->Config()->Icon.empty()))
            continue;
        if (filterActionsAutoCast && !action->CanBeUsedAutomatically()) continue;
        shown.push_back(action);
    }
    return shown;
}

void GameUnitPresenter::OnModelChanged(const UnitPtr& model) {
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(model);
    // Shares the unit's ownership count while pointing at its Health part, so no second owner is
    // created for an object that lives inside the unit.
    const HealthPtr health(model, &model->Health());
    for (const HealthPresenter& sub : healthPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(health);
    const StatusEffectsPtr effects(model, &model->StatusEffects());
    for (const StatusEffectPresenter& sub : statusEffectPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(effects);
    if (actionPresenters.empty()) return;
    const Platform::Engine::WeakRef<GameUnitPresenter> self(*this);
    // Held weakly because the callback is stored with the unit's own Actions; a strong pointer
    // there could keep the unit alive through itself.
    const std::weak_ptr<IGameUnitController> weakUnit = model;
    ModelSubscriptions().Add(
        model->Actions().ObserveCountChanged(true).Subscribe([self, weakUnit](int) {
            auto* presenter = self.Get();
            const auto unit = weakUnit.lock();
            if (presenter == nullptr || !unit) return;
            const std::vector<ActionPtr> shown = presenter->ShownActions(*unit);
            for (ActionPresenterList& list : presenter->actionPresenters) list.Fill(shown);
        }));
}

void GameUnitPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (const HealthPresenter& sub : healthPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (const StatusEffectPresenter& sub : statusEffectPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (ActionPresenterList& list : actionPresenters) list.Clear();
}

}  // namespace Qor::Falvenor::Game::Presentation
