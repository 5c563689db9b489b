#pragma once
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/Shop/IPurchaseReward.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Shop {

// Adds the current value of Amount of one item, with PurchaseRewardId as the source, then emits
// that value on OnRewardGranted. Completes within the call.
class CurrencyPurchaseReward : public IPurchaseReward {
public:
    // A null inventory or amount is an ArgumentNullException.
    CurrencyPurchaseReward(std::shared_ptr<Items::IInventory> inventory, std::string currencyId,
                           BigDouble amount, std::string purchaseRewardId);
    CurrencyPurchaseReward(
        std::shared_ptr<Items::IInventory> inventory, std::string currencyId,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> amount,
        std::string purchaseRewardId);

    const std::string& PurchaseRewardId() const noexcept { return purchaseRewardId; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Amount() { return *amount; }
    const std::string& CurrencyId() const noexcept { return currencyId; }
    Platform::Rx::Observable<BigDouble> OnRewardGranted() { return onRewardGranted; }

    Platform::Tasks::Task<void> GrantReward() override;

private:
    std::string purchaseRewardId;
    std::shared_ptr<Items::IInventory> inventory;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> amount;
    std::string currencyId;
    Platform::Rx::Subject<BigDouble> onRewardGranted;
};

}  // namespace Qor::Shop
