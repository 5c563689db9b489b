#pragma once
#include <memory>
#include <vector>

#include "common/Shop/IPurchaseOptionRequirement.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Shop {

// Fulfilled exactly when every inner requirement is, recomputed whenever one of them changes; a
// composite of no requirements is fulfilled. A use is passed to each inner requirement in order.
class CompositePurchaseOptionRequirement final : public IPurchaseOptionRequirement {
public:
    explicit CompositePurchaseOptionRequirement(
        std::vector<std::shared_ptr<IPurchaseOptionRequirement>> requirements);
    ~CompositePurchaseOptionRequirement() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFulfilled() override { return isFulfilled; }
    void OnPurchaseOptionUsed() override;

private:
    void Update();

    Platform::Rx::ReactiveProperty<bool> isFulfilled{true};
    std::vector<std::shared_ptr<IPurchaseOptionRequirement>> requirements;
    std::vector<Platform::Rx::Disposable> subscriptions;
};

}  // namespace Qor::Shop
