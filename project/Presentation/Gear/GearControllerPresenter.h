#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Gear/GearConfig.h"
#include "project/Domain/Gear/IGearController.h"

namespace Qor::Falvenor::Gear::Presentation {

// Shows one piece of gear: every presenter of GearConfigPresenters gets the piece's Config; when
// the model becomes empty, their models are emptied.
class GearControllerPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGearController>> {
public:
    using ConfigPresenter = Platform::Engine::WeakRef<
        ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<GearConfig>>>;

    // Scene data.
    std::vector<ConfigPresenter>& GearConfigPresenters() noexcept { return gearConfigPresenters; }

protected:
    void OnModelChanged(const std::shared_ptr<IGearController>& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<ConfigPresenter> gearConfigPresenters;
};

}  // namespace Qor::Falvenor::Gear::Presentation
