#include "common/Shop/Presentation/ShopOfferRewardPresenters.h"

#include <utility>

namespace Qor::Shop::Presentation {

void ShopOfferCurrencyPurchaseRewardPresenter::SetUp(
    std::shared_ptr<CurrencyPurchaseReward> given) {
    if (!given) return;
    rewardPresenter.Present(given->CurrencyId(),
                            Platform::Rx::Observable<BigDouble>(given->Amount()));
    rewardSubscriptions.Clear();
    reward = std::move(given);
    rewardSubscriptions.Add(reward->Amount().Subscribe([this](const BigDouble&) {
        rewardPresenter.Present(reward->CurrencyId(),
                                Platform::Rx::Observable<BigDouble>(reward->Amount()));
    }));
    rewardSubscriptions.Add(reward->OnRewardGranted().Subscribe(
        [this](const BigDouble& amount) { OnRewardGranted(reward->PurchaseRewardId(), amount); }));
}

void ShopOfferCurrencyPurchaseRewardPresenter::OnRewardGranted(const std::string&,
                                                               const BigDouble&) {}

void ShopOfferCurrencyPurchaseRewardPresenter::OnDestroy() {
    rewardPresenter.Clear();
    rewardSubscriptions.Dispose();
}

void ShopOfferCurrencyPurchaseOptionPresenter::OnPurchaseOptionChanged(
    const std::shared_ptr<CurrencyPurchaseOption>& option) {
    subscriptions.Clear();
    subscriptions.Add(
        option->OnCurrencyAmountChanged().Subscribe([this](const BigDouble&) { UpdateText(); }));
    for (auto& amount : outstandingAmounts)
        subscriptions.Add(amount.Subscribe([this](const BigDouble&) { UpdateText(); }));
}

void ShopOfferCurrencyPurchaseOptionPresenter::OnDestroy() {
    subscriptions.Dispose();
    ShopOfferPurchaseOptionPresenter::OnDestroy();
}

}  // namespace Qor::Shop::Presentation
