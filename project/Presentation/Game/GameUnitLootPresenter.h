#pragma once
#include <memory>

#include "common/FlyingIcons/FlyingIconsControllerReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "project/Domain/Game/IGameUnitLootController.h"

namespace Qor::Falvenor::Game::Presentation {

// Sends dropped loot to the top bar: for every OnItemDropped event it asks the holder's
// flying-icons controller to show the item from the drop point, with no key and no amount
// override, so the icons fly to the counter registered for the item's type id carrying the
// item's amount floored (a type without a counter shows nothing). An empty holder shows nothing.
class GameUnitLootPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                        std::shared_ptr<IGameUnitLootController>> {
public:
    // --- scene data ---
    void SetFlyingIconsController(
        std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> value) {
        flyingIconsController = std::move(value);
    }

protected:
    void OnModelChanged(const std::shared_ptr<IGameUnitLootController>& model) override;

private:
    std::shared_ptr<FlyingIcons::FlyingIconsControllerReactiveAsset> flyingIconsController;
};

}  // namespace Qor::Falvenor::Game::Presentation
