#pragma once
#include "common/Shop/PurchaseOption.h"

namespace Qor::Shop {

// Paid by nothing: succeeds at once while available, else fails with "Not available".
class FreePurchaseOption final : public PurchaseOption {
public:
    explicit FreePurchaseOption(RequirementList requirements = {});

    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() override {
        return canBeFulfilled;
    }
    Platform::Tasks::Task<Result> TryFulfill() override;

protected:
    void UpdateIsAvailable() override;

private:
    Platform::Rx::ReactiveProperty<bool> canBeFulfilled{true};
};

}  // namespace Qor::Shop
