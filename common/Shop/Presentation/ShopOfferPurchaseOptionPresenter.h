#pragma once
#include <memory>
#include <string>

#include "common/Shop/ShopOfferController.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/Button.h"

namespace Qor::Shop::Presentation {

// The buy button of one purchase option of one offer. While enabled, a click starts the offer's
// TryPurchase with the option, unless a purchase this button started is still running (so a double
// tap starts one purchase); a failure's reason goes to HandleUnsuccesfulPurchase. SetUp comes
// before any click (a click without an offer does nothing). The running flag is cleared also when
// the purchase fails with an error (the error goes to the log of unobserved failures).
template <class TPurchaseOption>
class ShopOfferPurchaseOptionPresenter : public Platform::Engine::Component {
public:
    void SetButton(Platform::UI::Button* button) { this->button = button; }
    Platform::UI::Button* Button() const noexcept { return button; }

    // Follows the option's CanBeFulfilled and IsAvailable (current values at once) until the
    // component is destroyed, then OnPurchaseOptionChanged.
    std::shared_ptr<TPurchaseOption> SetUp(std::shared_ptr<ShopOfferController> offer,
                                           std::shared_ptr<TPurchaseOption> option) {
        shopOffer = std::move(offer);
        purchaseOption = std::move(option);
        purchaseOptionSubscriptions.Add(purchaseOption->CanBeFulfilled().Subscribe(
            [this](const bool& value) { OnCanBeFulfilledChanged(value); }));
        purchaseOptionSubscriptions.Add(purchaseOption->IsAvailable().Subscribe(
            [this](const bool& value) { OnIsAvailableChanged(value); }));
        OnPurchaseOptionChanged(purchaseOption);
        return purchaseOption;
    }

    bool IsProcessingPurchaseClicked() const noexcept { return isProcessingPurchaseClicked; }

protected:
    void OnEnable() override {
        if (!button) return;
        enabledDisposables.Add(button->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
            if (!isProcessingPurchaseClicked) OnClicked();
        }));
    }
    void OnDisable() override { enabledDisposables.Clear(); }
    void OnDestroy() override { purchaseOptionSubscriptions.Clear(); }

    virtual void OnPurchaseOptionChanged(const std::shared_ptr<TPurchaseOption>& option) = 0;
    virtual void OnCanBeFulfilledChanged(bool) {}
    virtual void OnIsAvailableChanged(bool) {}
    virtual void HandleUnsuccesfulPurchase(const std::string& failureReason) = 0;

    const std::shared_ptr<TPurchaseOption>& PurchaseOption() const noexcept {
        return purchaseOption;
    }

private:
    void OnClicked() {
        if (!shopOffer || !purchaseOption) return;
        isProcessingPurchaseClicked = true;
        Platform::Tasks::Forget(
            Purchase(Platform::Engine::WeakRef<ShopOfferPurchaseOptionPresenter>(*this), shopOffer,
                     purchaseOption));
    }

    static Platform::Tasks::Task<void> Purchase(
        Platform::Engine::WeakRef<ShopOfferPurchaseOptionPresenter> self,
        std::shared_ptr<ShopOfferController> offer, std::shared_ptr<TPurchaseOption> option) {
        std::shared_ptr<IReadOnlyPurchaseOption> chosen = option;
        Platform::Tasks::Task<IPurchaseOption::Result> attempt = offer->TryPurchase(chosen);
        co_await attempt.Completion();
        ShopOfferPurchaseOptionPresenter* presenter = self.Get();
        if (!presenter) co_return;
        presenter->isProcessingPurchaseClicked = false;
        if (!attempt.IsCompletedSuccessfully()) {
            Platform::Tasks::Task<IPurchaseOption::Result> failed = attempt;
            co_await failed;  // rethrows: the failure is logged by Forget
        }
        if (!attempt.Result().IsSuccess)
            presenter->HandleUnsuccesfulPurchase(attempt.Result().FailureReason);
    }

    Platform::UI::Button* button = nullptr;
    std::shared_ptr<ShopOfferController> shopOffer;
    std::shared_ptr<TPurchaseOption> purchaseOption;
    Platform::Rx::CompositeDisposable enabledDisposables;
    Platform::Rx::CompositeDisposable purchaseOptionSubscriptions;
    bool isProcessingPurchaseClicked = false;
};

}  // namespace Qor::Shop::Presentation
