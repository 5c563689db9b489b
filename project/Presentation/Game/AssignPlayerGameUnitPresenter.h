#pragma once
#include <memory>

#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameUnitController.h"

namespace Qor::Falvenor::Game::Presentation {

// Shows the player's unit on a fixed presenter: while it has a game controller, the model slot of
// PlayerUnitPresenter follows the controller's PlayerUnit (every unit it delivers, the current
// one at once; empty between runs). The binding ends with the model.
class AssignPlayerGameUnitPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameController>> {
public:
    using UnitPresenter =
        ReactiveAssets::ReactiveAssetReferenceComponent<std::shared_ptr<IGameUnitController>>;

    // Scene data.
    void SetPlayerUnitPresenter(UnitPresenter* presenter);
    UnitPresenter* PlayerUnitPresenter() const noexcept { return playerUnit.Get(); }

protected:
    void OnModelChanged(const std::shared_ptr<IGameController>& model) override;

private:
    Platform::Engine::WeakRef<UnitPresenter> playerUnit;
};

}  // namespace Qor::Falvenor::Game::Presentation
