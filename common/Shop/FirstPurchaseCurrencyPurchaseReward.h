#pragma once
#include <memory>
#include <string>

#include "common/BigNumbers/BigDouble.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/Shop/IPurchaseReward.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::Shop {

// A currency reward with a first-purchase bonus flag. A grant adds the current amount, emits it on
// OnRewardGranted, then sets the bonus flag false. While initialised, every value of the flag (the
// current one at once) goes to OnFirstPurchaseRewardActiveChanged, where a kind sets the amount
// from StandardAmount and FirstPurchaseBonusAmount; this base never changes the amount.
class FirstPurchaseCurrencyPurchaseReward : public IPurchaseReward,
                                            public IInitializable,
                                            public Platform::Rx::IDisposable {
public:
    ~FirstPurchaseCurrencyPurchaseReward() override;

    const std::string& PurchaseRewardId() const noexcept { return purchaseRewardId; }
    Platform::Rx::IReadOnlyReactiveProperty<BigDouble>& Amount() { return *amount; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsFirstPurhaseBonusActive() {
        return *isFirstPurchaseBonusActive;
    }
    const BigDouble& FirstPurchaseBonusAmount() const noexcept { return firstPurchaseBonusAmount; }
    Platform::Rx::Observable<BigDouble> OnRewardGranted() { return onRewardGranted; }

    Platform::Tasks::Task<void> GrantReward() override;
    void Initialize() override;
    void Dispose() override;

protected:
    // A null inventory, amount or flag is an ArgumentNullException.
    FirstPurchaseCurrencyPurchaseReward(
        std::shared_ptr<Items::IInventory> inventory, std::string currencyId,
        std::shared_ptr<Platform::Rx::ReactiveProperty<BigDouble>> amount,
        std::string purchaseRewardId,
        std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isFirstPurchaseBonusActive,
        BigDouble firstPurchaseBonusAmount);

    virtual void OnFirstPurchaseRewardActiveChanged(bool isActive) = 0;

    const BigDouble& StandardAmount() const noexcept { return standardAmount; }
    Platform::Rx::ReactiveProperty<BigDouble>& MutableAmount() { return *amount; }
    void SetFirstPurchaseBonusAmount(BigDouble value) { firstPurchaseBonusAmount = value; }

private:
    std::string purchaseRewardId;
    BigDouble standardAmount;
    std::shared_ptr<Platform::Rx::ReactiveProperty<BigDouble>> amount;
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> isFirstPurchaseBonusActive;
    std::shared_ptr<Items::IInventory> inventory;
    std::string currencyId;
    Platform::Rx::CompositeDisposable disposables;
    BigDouble firstPurchaseBonusAmount;
    Platform::Rx::Subject<BigDouble> onRewardGranted;
};

}  // namespace Qor::Shop
