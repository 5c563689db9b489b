/*
 * Fans one hero out to two groups of presenters by setting their models: one group gets the hero
 * itself, the other its level controller. Emptying the model clears both groups, so neither keeps
 * showing a hero that is gone.
 */
#include "project/Presentation/Heroes/HeroPresenter.h"

namespace Qor::Falvenor::Heroes::Presentation {

void HeroPresenter::OnModelChanged(const HeroPtr& model) {
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(model);
    const LevelPtr level = model->Level();
    for (const LevelPresenter& sub : levelPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(level);
}

void HeroPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    for (const SubPresenter& sub : subPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
    for (const LevelPresenter& sub : levelPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
}

}  // namespace Qor::Falvenor::Heroes::Presentation
