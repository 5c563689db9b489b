#include "project/Presentation/Game/GameUnitPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitPresenter::OnModelChanged(const UnitPtr& model) {
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(model);
    const HealthPtr health(model, &model->Health());
    for (const HealthPresenter& sub : healthPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(health);
}

void GameUnitPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (const HealthPresenter& sub : healthPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
}

}  // namespace Qor::Falvenor::Game::Presentation
