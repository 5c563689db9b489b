/*
 * Connects currency rewards and the currency price option to their views. Each reward SetUp
 * replaces the earlier subscriptions, then forwards amount changes and grants to the presenter's
 * own methods; the price presenter refreshes its text from two sources, the currency balance and
 * the flying icons' outstanding amounts. The callbacks capture the presenter itself, so OnDestroy
 * has to end the subscriptions.
 */
#include "common/Shop/Presentation/ShopOfferRewardPresenters.h"

#include <utility>

namespace Qor::Shop::Presentation {

void ShopOfferCurrencyPurchaseRewardPresenter::SetUp(
    std::shared_ptr<CurrencyPurchaseReward> given) {
    // A null reward is ignored, so an earlier one stays shown and subscribed.
    if (!given) return;
    rewardPresenter.Present(given->CurrencyId(),
                            Platform::Rx::Observable<BigDouble>(given->Amount()));
    // Cleared before the reward is replaced because the callbacks read the member: an old
    // subscription left alive would report its grants under the new reward's id.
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

void ShopOfferFirstPurchaseCurrencyRewardPresenter::SetUp(
    std::shared_ptr<FirstPurchaseCurrencyPurchaseReward> given) {
    if (!given) return;
    rewardSubscriptions.Clear();
    reward = std::move(given);
    rewardSubscriptions.Add(
        reward->Amount().Subscribe([this](const BigDouble&) { UpdateView(*reward); }));
    // Both this and the amount subscription deliver their current value at once, so UpdateView
    // runs twice during SetUp. In a grant, the amount is emitted before the bonus flag is set
    // false, so OnRewardGranted still sees the flag's earlier value.
    rewardSubscriptions.Add(reward->IsFirstPurhaseBonusActive().Subscribe(
        [this](const bool&) { UpdateView(*reward); }));
    rewardSubscriptions.Add(reward->OnRewardGranted().Subscribe(
        [this](const BigDouble& amount) { OnRewardGranted(reward->PurchaseRewardId(), amount); }));
}

void ShopOfferFirstPurchaseCurrencyRewardPresenter::OnRewardGranted(const std::string&,
                                                                    const BigDouble&) {}

void ShopOfferFirstPurchaseCurrencyRewardPresenter::UpdateView(
    FirstPurchaseCurrencyPurchaseReward&) {}

void ShopOfferFirstPurchaseCurrencyRewardPresenter::OnDestroy() { rewardSubscriptions.Dispose(); }

void ShopOfferCurrencyPurchaseOptionPresenter::OnPurchaseOptionChanged(
    const std::shared_ptr<CurrencyPurchaseOption>& option) {
    subscriptions.Clear();
    subscriptions.Add(
        option->OnCurrencyAmountChanged().Subscribe([this](const BigDouble&) { UpdateText(); }));
    // Icon presenters that no longer exist are skipped; the list is read only here, so later
    // additions are not followed until the option is set again.
    for (const auto& presenter : flyingIconsPresenters)
        if (auto* icons = presenter.Get())
            subscriptions.Add(
                icons->TotalOutstandingAmount().Subscribe([this](const float&) { UpdateText(); }));
}

void ShopOfferCurrencyPurchaseOptionPresenter::OnDestroy() {
    subscriptions.Dispose();
    // The base still holds the CanBeFulfilled and IsAvailable subscriptions, which this call ends.
    ShopOfferPurchaseOptionPresenter::OnDestroy();
}

}  // namespace Qor::Shop::Presentation
