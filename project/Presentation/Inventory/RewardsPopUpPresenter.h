#pragma once
#include <memory>
#include <vector>

#include "common/Inventory/Presentation/InventoryItemPresenters.h"
#include "common/Inventory/RewardsPopUp/IRewardsPopUpController.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/PooledReactiveAssetReferenceComponents.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/UI/TextView.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/ui/Button.h"

namespace Qor::Falvenor::Inventory::Presentation {

// The rewards pop-up: the title and the items the rewards pop-up controller (the model) shows.
//
// When the controller arrives:
//  - a click on any of CloseButtons that comes while IsPopUpOpen is true (and the scene takes
//    input) calls ClosePopUp(); one while the pop-up is already closing does nothing;
//  - each non-empty Title goes into slot 0 of TitleView; an empty one leaves the label as it is;
//  - each time IsPopUpOpen delivers true, with n rewards: more than MaxGridRewards (8) fill the
//    scrollable list (its object shown, the grid's hidden), 1 to 8 fill the grid (the grid shown,
//    the scrollable list's hidden), none hide both. A fill shows one pooled item presenter per
//    reward in order, reusing those already shown.
// When the model becomes empty, both lists are cleared.
class RewardsPopUpPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                        std::shared_ptr<Items::IRewardsPopUpController>> {
public:
    using ItemPointer = Items::IRewardsPopUpController::ItemPointer;
    using ItemList =
        ReactiveAssets::PooledReactiveAssetReferenceComponents<ItemPointer,
                                                               Items::InventoryItemPresenter>;
    static constexpr std::size_t MaxGridRewards = 8;

    // --- scene data ---
    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>>& CloseButtons() noexcept {
        return closeButtons;
    }
    void SetTitleView(Platform::Engine::WeakRef<Qor::UI::TextView> view) {
        titleView = std::move(view);
    }
    void SetDefaultItemView(Platform::Engine::WeakRef<Platform::Engine::Node> view) {
        defaultItemView = std::move(view);
    }
    void SetScrollableDefaultItemView(Platform::Engine::WeakRef<Platform::Engine::Node> view) {
        scrollableDefaultItemView = std::move(view);
    }
    ItemList& DefaultItemPresenters() noexcept { return defaultItemPresenters; }
    ItemList& ScrollableDefaultItemPresenters() noexcept { return scrollableDefaultItemPresenters; }

protected:
    void OnModelChanged(const std::shared_ptr<Items::IRewardsPopUpController>& model) override;
    void OnModelChangedToNull() override;

private:
    void ShowRewards(const std::vector<ItemPointer>& rewards);

    std::vector<Platform::Engine::WeakRef<Platform::UI::Button>> closeButtons;
    Platform::Engine::WeakRef<Qor::UI::TextView> titleView;
    Platform::Engine::WeakRef<Platform::Engine::Node> defaultItemView;
    Platform::Engine::WeakRef<Platform::Engine::Node> scrollableDefaultItemView;
    ItemList defaultItemPresenters;
    ItemList scrollableDefaultItemPresenters;
};

}  // namespace Qor::Falvenor::Inventory::Presentation
