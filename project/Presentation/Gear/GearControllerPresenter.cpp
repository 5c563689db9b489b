/*
 * Passes a gear piece's config down by setting the models of nested presenters and empties those
 * same models when the piece goes away, so they don't go on holding the old config.
 */
#include "project/Presentation/Gear/GearControllerPresenter.h"

namespace Qor::Falvenor::Gear::Presentation {

void GearControllerPresenter::OnModelChanged(const std::shared_ptr<IGearController>& model) {
    const std::shared_ptr<GearConfig> config = model->Config();
    for (const ConfigPresenter& sub : gearConfigPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(config);
}

void GearControllerPresenter::OnModelChangedToNull() {
    ReactiveAssetReferenceComponent::OnModelChangedToNull();
    for (const ConfigPresenter& sub : gearConfigPresenters)
        if (auto* presenter = sub.Get()) presenter->Model().Set(nullptr);
}

}  // namespace Qor::Falvenor::Gear::Presentation
