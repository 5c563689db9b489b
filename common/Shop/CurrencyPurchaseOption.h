#pragma once
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Inventory/IInventory.h"
#include "common/Shop/PurchaseOption.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Shop {

// Paid with an amount of one inventory item. CanBeFulfilled follows whether the inventory can
// afford the price (from Initialize). TryFulfill: a requirement not fulfilled gives "Requirements
// not fulfilled" and touches nothing; else the price is removed with the option's id as sink, and
// a shortfall gives "Not enough currency". It completes at once.
class CurrencyPurchaseOption final : public PurchaseOption {
public:
    // A null inventory or currency is an ArgumentNullException.
    CurrencyPurchaseOption(std::shared_ptr<Items::IInventory> inventory,
                           std::shared_ptr<const Items::IInventoryItem> currencyController,
                           BigDouble price, std::string purchaseOptionId,
                           RequirementList requirements = {});
    ~CurrencyPurchaseOption() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& CanBeFulfilled() override {
        return canBeFulfilled;
    }
    const std::shared_ptr<const Items::IInventoryItem>& CurrencyController() const {
        return currencyController;
    }
    const BigDouble& Price() const { return price; }
    // The inventory's amount of the currency.
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& OnCurrencyAmountChanged();

    void Initialize() override;
    void Dispose() override;
    Platform::Tasks::Task<Result> TryFulfill() override;

protected:
    void UpdateIsAvailable() override;

private:
    Platform::Rx::ReactiveProperty<bool> canBeFulfilled{false};
    std::shared_ptr<const Items::IInventoryItem> currencyController;
    BigDouble price;
    std::string purchaseOptionId;
    std::shared_ptr<Items::IInventory> inventory;
    Platform::Rx::CompositeDisposable disposables;
};

}  // namespace Qor::Shop
