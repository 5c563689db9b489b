/*
 * Fills and titles the rewards pop-up from its controller and passes close clicks back to it.
 * Subscriptions belong to the current model, and their callbacks hold the presenter and the
 * controller weakly, checking both before use. Opening leads to ShowRewards, which picks one of
 * two lists by the number of rewards.
 */
#include "project/Presentation/Inventory/RewardsPopUpPresenter.h"

#include <string>

#include "common/SceneManagement/SceneRoot.h"
#include "platform/rx/Unit.h"

namespace Qor::Falvenor::Inventory::Presentation {

namespace {

void SetActive(const Platform::Engine::WeakRef<Platform::Engine::Node>& view, bool active) {
    if (Platform::Engine::Node* node = view.Get()) node->SetActive(active);
}

}  // namespace

void RewardsPopUpPresenter::OnModelChanged(
    const std::shared_ptr<Items::IRewardsPopUpController>& model) {
    // Callbacks stored in the controller's own properties must not own it, or it would keep itself
    // alive.
    const std::weak_ptr<Items::IRewardsPopUpController> controller = model;
    for (const auto& button : closeButtons)
        if (auto* live = button.Get())
            ModelSubscriptions().Add(
                SceneManagement::SceneManagementExtensions::SubscribeWhereSceneIsInteractable<
                    Platform::Rx::Unit>(live->OnClick(), *this,
                                        [controller](const Platform::Rx::Unit&) {
                                            // The open state is read at the click, so a second
                                            // click during closing does not call ClosePopUp again.
                                            const auto current = controller.lock();
                                            if (current && current->IsPopUpOpen().Value())
                                                current->ClosePopUp();
                                        }));

    const Platform::Engine::WeakRef<RewardsPopUpPresenter> self(*this);
    ModelSubscriptions().Add(model->Title().Subscribe([self](const std::string& title) {
        if (title.empty()) return;
        if (RewardsPopUpPresenter* owner = self.Get())
            if (Qor::UI::TextView* view = owner->titleView.Get()) view->Set(title, 0);
    }));
    // The rewards are read at the moment of opening. Closing returns early, so the items stay in
    // place until the next opening or the loss of the model.
    ModelSubscriptions().Add(model->IsPopUpOpen().Subscribe([self, controller](const bool& open) {
        if (!open) return;
        RewardsPopUpPresenter* owner = self.Get();
        const auto current = controller.lock();
        if (owner != nullptr && current) owner->ShowRewards(current->Rewards());
    }));
}

// 8 rewards go to the grid and 9 to the scrollable list. The list not chosen is only hidden: its
// presenters stay filled until its next fill or OnModelChangedToNull.
void RewardsPopUpPresenter::ShowRewards(const std::vector<ItemPointer>& rewards) {
    const std::size_t count = rewards.size();
    if (count > MaxGridRewards) {
        SetActive(defaultItemView, false);
        SetActive(scrollableDefaultItemView, true);
        scrollableDefaultItemPresenters.Fill(rewards);
    } else if (count > 0) {
        SetActive(defaultItemView, true);
        SetActive(scrollableDefaultItemView, false);
        defaultItemPresenters.Fill(rewards);
    } else {
        SetActive(defaultItemView, false);
        SetActive(scrollableDefaultItemView, false);
    }
}

void RewardsPopUpPresenter::OnModelChangedToNull() {
    // A list that shows nothing has nothing to give back.
    for (ItemList* list : {&defaultItemPresenters, &scrollableDefaultItemPresenters})
        if (list->FilledCount() > 0) list->Clear();
}

}  // namespace Qor::Falvenor::Inventory::Presentation
