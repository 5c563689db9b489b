#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/BigNumbers/BigDouble.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "common/Shop/Presentation/PurchaseOptionRequirementPresenters.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenters.h"
#include "common/Shop/Presentation/ShopOfferRewardPresenters.h"
#include "common/Shop/ShopOfferController.h"
#include "common/UI/TextView.h"
#include "platform/ui/Button.h"

namespace Qor::Falvenor::Presentation {

// A reward line of a shop card: the reward's amount and name, following the amount; each grant
// flies the amount's icons to the currency's counter through the flying-icons holder (when it
// holds a controller), so the counter counts up as they land.
class ShopRewardLinePresenter final
    : public Qor::Shop::Presentation::ShopOfferCurrencyPurchaseRewardPresenter {
protected:
    void OnRewardGranted(const std::string& rewardId, const BigDouble& amount) override;
};

// The buy button of a currency option: its cost text shows the price in the currency, and the
// button can be pressed only while the inventory holds the price.
class ShopCurrencyBuyButtonPresenter final
    : public Qor::Shop::Presentation::ShopOfferCurrencyPurchaseOptionPresenter {
protected:
    void OnCanBeFulfilledChanged(bool value) override;
    void UpdateText() override;
};

// One offer card of the shop page (the model: the offer, given by a ShopOfferPresenter). For the
// offer's first option it sets up the card's buy-button presenter of that option's kind (the
// others stay inert) and the countdowns of its first daily and first timed requirement; each
// currency reward of the offer, in order, goes to the next reward line (lines left over hide).
// The card is made for one offer: a later model sets the presenters up again. A buy-button
// presenter the card is not given stays with whoever set it up.
class ShopOfferCardPresenter final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                         std::shared_ptr<Qor::Shop::ShopOfferController>> {
public:
    Qor::Shop::Presentation::ShopOfferInAppPurchasePurchaseOptionPresenter* inAppPurchaseButton =
        nullptr;
    ShopCurrencyBuyButtonPresenter* currencyButton = nullptr;
    Qor::Shop::Presentation::ShopOfferFreePurchaseOptionPresenter* freeButton = nullptr;
    Qor::Shop::Presentation::ShopOfferAdPurchaseOptionPresenter* adButton = nullptr;
    Qor::Shop::Presentation::DailyPurchaseOptionRequirementPresenter* dailyCountdown = nullptr;
    Qor::Shop::Presentation::TimedPurchaseOptionRequirementPresenter* timedCountdown = nullptr;
    std::vector<ShopRewardLinePresenter*> rewardLines;
    // Shows the offer's title when it has one.
    UI::TextView* title = nullptr;
    // The offer's first reward is shown by another presenter: the reward lines take the later
    // currency rewards.
    bool skipFirstReward = false;

protected:
    void OnModelChanged(const std::shared_ptr<Qor::Shop::ShopOfferController>& offer) override;
};

}  // namespace Qor::Falvenor::Presentation
