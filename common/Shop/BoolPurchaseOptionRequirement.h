#pragma once
#include <memory>

#include "common/Shop/IPurchaseOptionRequirement.h"

namespace Qor::Shop {

// A requirement that is the given flag; a use records nothing. ReactivePurchaseOptionRequirement
// is the same kind under its other name.
class BoolPurchaseOptionRequirement : public IPurchaseOptionRequirement {
public:
    // A null flag is an ArgumentNullException "isFulfilled".
    explicit BoolPurchaseOptionRequirement(
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isFulfilled);

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() override { return *isFulfilled; }
    void OnPurchaseOptionUsed() override {}

private:
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isFulfilled;
};

class ReactivePurchaseOptionRequirement final : public BoolPurchaseOptionRequirement {
public:
    using BoolPurchaseOptionRequirement::BoolPurchaseOptionRequirement;
};

}  // namespace Qor::Shop
