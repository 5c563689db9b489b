#pragma once
#include <memory>

#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/ui/Button.h"

namespace Qor::InAppPurchases {

// A stand-alone buy button for one store product. While enabled: each click starts the product's
// purchase, the button is interactable exactly while the product is available, and the price view
// (when set) shows the localized price once. Without a product it does nothing.
class BuyIAPButton final : public Platform::Engine::Component {
public:
    void SetButton(Platform::UI::Button* value) { button = value; }
    void SetInAppPurchase(std::shared_ptr<IInAppPurchase> value) { iap = std::move(value); }
    void SetPriceView(UI::TextView* value) { priceView = value; }

protected:
    void OnEnable() override {
        subscriptions.Clear();
        if (!button || !iap) return;
        std::shared_ptr<IInAppPurchase> product = iap;
        subscriptions.Add(button->OnClick().Subscribe(
            [product](const Platform::Rx::Unit&) { product->Purchase(); }));
        Platform::UI::Button* shown = button;
        subscriptions.Add(iap->IsAvailable().Subscribe(
            [shown](const bool& available) { shown->SetInteractable(available); }));
        if (priceView) priceView->Set(iap->GetLocalizedPrice());
    }
    void OnDisable() override { subscriptions.Clear(); }

private:
    Platform::UI::Button* button = nullptr;
    std::shared_ptr<IInAppPurchase> iap;
    UI::TextView* priceView = nullptr;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::InAppPurchases
