/*
 * Adapts the generic buy button to ad, free and in-app purchase options. The base class handles
 * clicks, the running purchase and the option subscriptions, while these classes fill in its two
 * pure virtual hooks. None of the three shows a failure reason.
 */
#pragma once
#include <memory>
#include <string>

#include "common/Shop/AdPurchaseOption.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/Presentation/ShopOfferPurchaseOptionPresenter.h"
#include "common/UI/TextView.h"

namespace Qor::Shop::Presentation {

class ShopOfferAdPurchaseOptionPresenter final
    : public ShopOfferPurchaseOptionPresenter<AdPurchaseOption> {
protected:
    void OnPurchaseOptionChanged(const std::shared_ptr<AdPurchaseOption>&) override {}
    void HandleUnsuccesfulPurchase(const std::string&) override {}
};

class ShopOfferFreePurchaseOptionPresenter final
    : public ShopOfferPurchaseOptionPresenter<FreePurchaseOption> {
protected:
    void OnPurchaseOptionChanged(const std::shared_ptr<FreePurchaseOption>&) override {}
    void HandleUnsuccesfulPurchase(const std::string&) override {}
};

// Shows the option's localized price once, at SetUp ("Not available" while the store is not
// initialised, also after it has been).
class ShopOfferInAppPurchasePurchaseOptionPresenter final
    : public ShopOfferPurchaseOptionPresenter<InAppPurchasePurchaseOption> {
public:
    void SetCostText(UI::TextView* text) { costText = text; }

protected:
    // Runs as the last step of the base SetUp, so the cost text has to be set before SetUp for the
    // price to appear.
    void OnPurchaseOptionChanged(
        const std::shared_ptr<InAppPurchasePurchaseOption>& option) override {
        if (costText) costText->Set(option->LocalizedPrice());
    }
    // The reason is dropped, but the button accepts a new click, since the base clears its running
    // flag before calling this.
    void HandleUnsuccesfulPurchase(const std::string&) override {}

private:
    UI::TextView* costText = nullptr;
};

}  // namespace Qor::Shop::Presentation
