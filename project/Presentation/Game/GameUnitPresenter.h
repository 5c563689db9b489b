#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitHealthController.h"

namespace Qor::Falvenor::Game::Presentation {

// Hands one unit's parts to the presenters that show them: every presenter of SubPresenters gets
// the unit, every presenter of HealthPresenters the unit's Health (a handle that keeps the unit
// alive while it is shown). When the model becomes empty, all of their models are emptied.
class GameUnitPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using HealthPtr = std::shared_ptr<IGameUnitHealthController>;
    using SubPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<UnitPtr>>;
    using HealthPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<HealthPtr>>;

    // Scene data.
    std::vector<SubPresenter>& SubPresenters() noexcept { return subPresenters; }
    std::vector<HealthPresenter>& HealthPresenters() noexcept { return healthPresenters; }

protected:
    void OnModelChanged(const UnitPtr& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<SubPresenter> subPresenters;
    std::vector<HealthPresenter> healthPresenters;
};

}  // namespace Qor::Falvenor::Game::Presentation
