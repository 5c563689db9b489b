/*
 * Fills the pop-up from the request held by a new model and routes button clicks back to that
 * model. The values are read here without subscribing to them, so the controller must publish them
 * before the model arrives.
 */
#include "project/Domain/PurchaseConfirmation/PurchaseConfirmationPopUpPresenter.h"

namespace Qor::Falvenor::PurchaseConfirmation {

void PurchaseConfirmationPopUpPresenter::OnModelChanged(
    const std::shared_ptr<IPurchaseConfirmationPopUpController>& model) {
    // The loop below only turns on the views it fills, so all are hidden first. With five views
    // and three rewards, the first three come back and two stay hidden.
    for (auto* view : rewardPresenters)
        if (view) view->GetNode().SetActive(false);
    if (titleText) titleText->Set(model->Title().Value().value_or(std::string()));
    // The click handlers hold the model weakly, so a subscription does not keep it alive and a
    // click after its end does nothing.
    std::weak_ptr<IPurchaseConfirmationPopUpController> weak = model;
    for (auto* button : confirmButtons)
        if (button)
            ModelSubscriptions().Add(button->OnClick().Subscribe([weak](const Platform::Rx::Unit&) {
                if (auto controller = weak.lock()) controller->ConfirmPurchase();
            }));
    for (auto* button : cancelButtons)
        if (button)
            ModelSubscriptions().Add(button->OnClick().Subscribe([weak](const Platform::Rx::Unit&) {
                if (auto controller = weak.lock()) controller->CancelPurchase();
            }));
    if (costPresenter) costPresenter->Model().Set(model->Cost().Value());
    const auto& rewards = model->Rewards().Value();
    // An empty list still counts as a reward list: the container is shown with no views, and the
    // text stays hidden.
    if (rewards) {
        if (rewardContainer) rewardContainer->SetActive(true);
        std::size_t next = 0;
        for (const auto& reward : *rewards) {
            // Rewards beyond the number of views are not shown.
            if (next >= rewardPresenters.size()) break;
            auto* view = rewardPresenters[next++];
            if (!view) continue;
            view->GetNode().SetActive(true);
            view->Model().Set(reward);
        }
        if (otherRewardText) otherRewardText->GetNode().SetActive(false);
    } else {
        if (rewardContainer) rewardContainer->SetActive(false);
        if (otherRewardText) {
            otherRewardText->GetNode().SetActive(true);
            otherRewardText->Set(model->RewardText().Value().value_or(std::string()));
        }
    }
}

}  // namespace Qor::Falvenor::PurchaseConfirmation
