#pragma once
#include <memory>
#include <string>

#include "common/InAppPurchases/IInAppPurchase.h"
#include "common/Shop/PurchaseOption.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Shop {

// Paid by a store purchase. Available while every requirement is fulfilled and the product is
// available; TryFulfill starts the store purchase without testing availability (the product turns
// a purchase the store cannot start into Failed). Anything but Success gives "Purchase failed".
class InAppPurchasePurchaseOption final : public PurchaseOption {
public:
    // A null product is an ArgumentNullException "inAppPurchase".
    explicit InAppPurchasePurchaseOption(
        std::shared_ptr<InAppPurchases::IInAppPurchase> inAppPurchase,
        RequirementList requirements = {});
    ~InAppPurchasePurchaseOption() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() override {
        return canBeFulfilled;
    }
    // The store's localized price, "Not available" while the store is not initialised.
    std::string LocalizedPrice() const { return inAppPurchase->GetLocalizedPrice(); }
    const std::shared_ptr<InAppPurchases::IInAppPurchase>& Product() const { return inAppPurchase; }

    void Initialize() override;
    void Dispose() override;
    Platform::Tasks::Task<Result> TryFulfill() override;

protected:
    void UpdateIsAvailable() override;

private:
    Platform::Rx::ReactiveProperty<bool> canBeFulfilled{true};
    std::shared_ptr<InAppPurchases::IInAppPurchase> inAppPurchase;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Shop
