#pragma once
#include <memory>
#include <vector>

#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "project/Domain/PurchaseConfirmation/IPurchaseConfirmationPopUpController.h"

namespace Qor::Falvenor::PurchaseConfirmation {

// The confirmation pop-up. On each new model it reads the request once: the title, the buttons
// (confirm and cancel), the cost, and either the reward list (one view per reward, in order; the
// views beyond the list are hidden) or the free reward text.
class PurchaseConfirmationPopUpPresenter final
    : public ReactiveAssets::ReactiveAssetReferenceComponent<
          std::shared_ptr<IPurchaseConfirmationPopUpController>> {
public:
    std::vector<Platform::UI::Button*> confirmButtons;
    std::vector<Platform::UI::Button*> cancelButtons;
    Items::InventoryItemPresenter* costPresenter = nullptr;
    std::vector<Items::InventoryItemPresenter*> rewardPresenters;
    Platform::Engine::Node* rewardContainer = nullptr;
    UI::TextView* otherRewardText = nullptr;
    UI::TextView* titleText = nullptr;

protected:
    void OnModelChanged(
        const std::shared_ptr<IPurchaseConfirmationPopUpController>& model) override;
};

}  // namespace Qor::Falvenor::PurchaseConfirmation
