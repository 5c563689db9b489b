/*
 * Bridges a unit's loot stream to the flying icons: each drop looks up the icons controller anew,
 * so the holder may be filled or exchanged after the unit arrives.
 */
#include "project/Presentation/Game/GameUnitLootPresenter.h"

#include "common/FlyingIcons/IFlyingIconsController.h"
#include "common/Inventory/IInventoryItem.h"
#include "platform/engine/WeakRef.h"

namespace Qor::Falvenor::Game::Presentation {

void GameUnitLootPresenter::OnModelChanged(const std::shared_ptr<IGameUnitLootController>& model) {
    const Platform::Engine::WeakRef<GameUnitLootPresenter> self(*this);
    ModelSubscriptions().Add(
        model->OnItemDropped().Subscribe([self](const IGameUnitLootController::ItemDrop& drop) {
            // Fetched through the weak handle, so a drop delivered after the presenter is gone
            // ends here.
            auto* presenter = self.Get();
            if (presenter == nullptr || !drop.second || !presenter->flyingIconsController ||
                !presenter->flyingIconsController->HasValue())
                return;
            const auto& controller = presenter->flyingIconsController->Value();
            if (controller) controller->Show(drop.first, *drop.second);
        }));
}

}  // namespace Qor::Falvenor::Game::Presentation
