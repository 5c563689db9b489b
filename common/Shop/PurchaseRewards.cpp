/*
 * Adds purchased currency to the inventory and tells listeners how much was granted. One reward
 * pays its current amount, one also carries a bonus flag that its first grant turns off, and one
 * groups other rewards and grants them together. The currency rewards finish their work inside
 * GrantReward and return a completed task, so their listeners have run by the time the call
 * returns. The bonus reward needs Initialize to follow its flag, and Dispose to stop.
 */
#include <algorithm>
#include <utility>

#include "common/Shop/CompositePurchaseReward.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/FirstPurchaseCurrencyPurchaseReward.h"
#include "platform/core/Exceptions.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::Shop {

using Platform::Rx::ReactiveProperty;
using Platform::Tasks::Task;

// Wraps the fixed amount in a property of its own, so that both constructors share one path and
// GrantReward has one way to read it.
CurrencyPurchaseReward::CurrencyPurchaseReward(std::shared_ptr<Items::IInventory> inventory,
                                               std::string currencyId, BigDouble amount,
                                               std::string purchaseRewardId)
    : CurrencyPurchaseReward(std::move(inventory), std::move(currencyId),
                             std::make_shared<ReactiveProperty<BigDouble>>(amount),
                             std::move(purchaseRewardId)) {}

CurrencyPurchaseReward::CurrencyPurchaseReward(
    std::shared_ptr<Items::IInventory> inventory, std::string currencyId,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<BigDouble>> amount,
    std::string purchaseRewardId)
    : purchaseRewardId(std::move(purchaseRewardId)),
      inventory(std::move(inventory)),
      amount(std::move(amount)),
      currencyId(std::move(currencyId)) {
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
    if (!this->amount) throw Platform::ArgumentNullException("amount");
}

Task<void> CurrencyPurchaseReward::GrantReward() {
    inventory->Add(currencyId, amount->Value(), purchaseRewardId);
    const BigDouble granted = amount->Value();
    // Sent after the inventory call, so a listener that reads the inventory sees it after the
    // grant.
    onRewardGranted.OnNext(granted);
    return Platform::Tasks::CompletedTask();
}

FirstPurchaseCurrencyPurchaseReward::FirstPurchaseCurrencyPurchaseReward(
    std::shared_ptr<Items::IInventory> inventory, std::string currencyId,
    std::shared_ptr<ReactiveProperty<BigDouble>> amount, std::string purchaseRewardId,
    std::shared_ptr<ReactiveProperty<bool>> isFirstPurchaseBonusActive,
    BigDouble firstPurchaseBonusAmount)
    : purchaseRewardId(std::move(purchaseRewardId)),
      amount(std::move(amount)),
      isFirstPurchaseBonusActive(std::move(isFirstPurchaseBonusActive)),
      inventory(std::move(inventory)),
      currencyId(std::move(currencyId)),
      firstPurchaseBonusAmount(firstPurchaseBonusAmount) {
    if (!this->inventory) throw Platform::ArgumentNullException("inventory");
    if (!this->amount) throw Platform::ArgumentNullException("amount");
    if (!this->isFirstPurchaseBonusActive)
        throw Platform::ArgumentNullException("isFirstPurchaseBonusActive");
    // Taken once, after the null check, so later changes to the shared amount do not alter it.
    standardAmount = this->amount->Value();
}

FirstPurchaseCurrencyPurchaseReward::~FirstPurchaseCurrencyPurchaseReward() {
    disposables.Dispose();
}

// Clearing first keeps a repeated Initialize from reacting twice to each flag change.
void FirstPurchaseCurrencyPurchaseReward::Initialize() {
    disposables.Clear();
    disposables.Add(isFirstPurchaseBonusActive->Subscribe(
        [this](const bool& active) { OnFirstPurchaseRewardActiveChanged(active); }));
}

void FirstPurchaseCurrencyPurchaseReward::Dispose() { disposables.Clear(); }

Task<void> FirstPurchaseCurrencyPurchaseReward::GrantReward() {
    // The amount is fixed before the flag is lowered below, since that runs
    // OnFirstPurchaseRewardActiveChanged. Inventory and listeners therefore get the same value.
    const BigDouble granted = amount->Value();
    inventory->Add(currencyId, granted, purchaseRewardId);
    onRewardGranted.OnNext(granted);
    // Lowered last, so this grant still counts as the bonus one; on later grants the flag is
    // already false unless something else raises it.
    isFirstPurchaseBonusActive->Set(false);
    return Platform::Tasks::CompletedTask();
}

CompositePurchaseReward::CompositePurchaseReward(
    std::vector<std::shared_ptr<IPurchaseReward>> purchaseRewards) {
    // Goes through Add so that a null is refused here as well.
    for (auto& reward : purchaseRewards) Add(std::move(reward));
}

void CompositePurchaseReward::Add(std::shared_ptr<IPurchaseReward> purchaseReward) {
    if (!purchaseReward) throw Platform::ArgumentNullException("purchaseReward");
    purchaseRewards.push_back(std::move(purchaseReward));
}

// Compares pointers and removes only the first match: taking A from A, B, A leaves B, A. An
// unknown or null reward changes nothing and gives false.
bool CompositePurchaseReward::Remove(const std::shared_ptr<IPurchaseReward>& purchaseReward) {
    const auto found = std::find(purchaseRewards.begin(), purchaseRewards.end(), purchaseReward);
    if (found == purchaseRewards.end()) return false;
    purchaseRewards.erase(found);
    return true;
}

// Starts the grants in list order without waiting between them; the returned task stands for them
// all. The list is cleared first so that tasks of an earlier grant are not waited for again.
Task<void> CompositePurchaseReward::GrantReward() {
    grantRewardTasks.clear();
    for (const auto& reward : purchaseRewards) grantRewardTasks.push_back(reward->GrantReward());
    return Platform::Tasks::WhenAll(grantRewardTasks);
}

}  // namespace Qor::Shop
