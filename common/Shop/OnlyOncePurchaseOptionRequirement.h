#pragma once
#include <memory>

#include "common/Shop/IPurchaseOptionRequirement.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Shop {

// Fulfilled until its first use. It starts as the negation of the bought flag's value at
// construction; later changes of the flag are not followed. A use sets the flag true, then
// IsFulfilled false.
class OnlyOncePurchaseOptionRequirement final : public IPurchaseOptionRequirement {
public:
    explicit OnlyOncePurchaseOptionRequirement(bool hasBeenBought);
    // A null flag is an ArgumentNullException "hasBeenBought".
    explicit OnlyOncePurchaseOptionRequirement(
        std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> hasBeenBought);

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() override { return isFulfilled; }
    void OnPurchaseOptionUsed() override;

private:
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> hasBeenBought;
    Platform::Rx::ReactiveProperty<bool> isFulfilled;
};

}  // namespace Qor::Shop
