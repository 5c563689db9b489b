#pragma once
#include <memory>
#include <vector>

#include "common/Shop/IPurchaseReward.h"

namespace Qor::Shop {

// Grants several rewards together: each grant starts in list order and runs until its first
// wait, then all are awaited. An inner failure ends the grant with that error; the grants already
// started keep their effects.
class CompositePurchaseReward final : public IPurchaseReward {
public:
    CompositePurchaseReward() = default;
    explicit CompositePurchaseReward(std::vector<std::shared_ptr<IPurchaseReward>> purchaseRewards);

    void Add(std::shared_ptr<IPurchaseReward> purchaseReward);
    // Removes the first occurrence; false when the reward is not held.
    bool Remove(const std::shared_ptr<IPurchaseReward>& purchaseReward);
    const std::vector<std::shared_ptr<IPurchaseReward>>& PurchaseRewards() const noexcept {
        return purchaseRewards;
    }

    Platform::Tasks::Task<void> GrantReward() override;

private:
    std::vector<std::shared_ptr<IPurchaseReward>> purchaseRewards;
    std::vector<Platform::Tasks::Task<void>> grantRewardTasks;
};

}  // namespace Qor::Shop
