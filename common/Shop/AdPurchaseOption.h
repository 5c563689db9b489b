#pragma once
#include <memory>

#include "common/Ads/IRewardedAd.h"
#include "common/Shop/PurchaseOption.h"

namespace Qor::Shop {

// Paid by watching a rewarded advertisement. Not available: "Not available"; an advertisement
// that does not report Success: "Ad failed to show" (no requirement is marked used).
class AdPurchaseOption final : public PurchaseOption {
public:
    // A null advertisement is an ArgumentNullException "ad".
    explicit AdPurchaseOption(std::shared_ptr<Ads::IRewardedAd> ad,
                              RequirementList requirements = {});

    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() override {
        return canBeFulfilled;
    }
    Platform::Tasks::Task<Result> TryFulfill() override;

protected:
    void UpdateIsAvailable() override;

private:
    Platform::Rx::ReactiveProperty<bool> canBeFulfilled{true};
    std::shared_ptr<Ads::IRewardedAd> ad;
};

}  // namespace Qor::Shop
