#pragma once
#include <memory>
#include <vector>

#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitHealthController.h"
#include "project/Domain/Game/IGameUnitStatusEffectController.h"
#include "project/Presentation/Game/GameUnitActionPresenter.h"

namespace Qor::Falvenor::Game::Presentation {

// Hands one unit's parts to the presenters that show them: every presenter of SubPresenters gets
// the unit, every presenter of HealthPresenters the unit's Health and every presenter of
// StatusEffectPresenters its StatusEffects (handles that keep the unit alive while it is shown).
// It follows the count of the unit's Actions (the current count at once): on each delivery the
// action list, in order, keeps the actions whose config has an icon (when FilterActionsWithNoIcon)
// and then those that may be used automatically (when FilterActionsAutoCast), and every list of
// ActionPresenters is filled with them (one pooled action presenter per action, in order). When
// the model becomes empty, all of their models are emptied and every action list is cleared.
class GameUnitPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>> {
public:
    using UnitPtr = std::shared_ptr<IGameUnitController>;
    using HealthPtr = std::shared_ptr<IGameUnitHealthController>;
    using SubPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<UnitPtr>>;
    using HealthPresenter =
        Platform::Engine::WeakRef<ReactiveAssets::ReactiveAssetReferenceComponent<HealthPtr>>;

    using StatusEffectsPtr = std::shared_ptr<IGameUnitStatusEffectController>;
    using StatusEffectPresenter = Platform::Engine::WeakRef<
        ReactiveAssets::ReactiveAssetReferenceComponent<StatusEffectsPtr>>;
    using ActionPtr = std::shared_ptr<IGameUnitActionController>;
    using ActionPresenterList =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<ActionPtr, GameUnitActionPresenter>;

    // Scene data.
    std::vector<SubPresenter>& SubPresenters() noexcept { return subPresenters; }
    std::vector<HealthPresenter>& HealthPresenters() noexcept { return healthPresenters; }
    std::vector<StatusEffectPresenter>& StatusEffectPresenters() noexcept {
        return statusEffectPresenters;
    }
    std::vector<ActionPresenterList>& ActionPresenters() noexcept { return actionPresenters; }
    bool filterActionsWithNoIcon = true;
    bool filterActionsAutoCast = true;

    // The actions the action lists show, in order.
    std::vector<ActionPtr> ShownActions(IGameUnitController& unit) const;

protected:
    void OnModelChanged(const UnitPtr& model) override;
    void OnModelChangedToNull() override;

private:
    std::vector<SubPresenter> subPresenters;
    std::vector<HealthPresenter> healthPresenters;
    std::vector<StatusEffectPresenter> statusEffectPresenters;
    std::vector<ActionPresenterList> actionPresenters;
};

}  // namespace Qor::Falvenor::Game::Presentation
