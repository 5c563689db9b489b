/*
 * Checks how purchase rewards put currency into an inventory and what they report on the way. The
 * tests use a real Inventory, run a grant and compare the recorded events or the resulting
 * balance. DoubledFirstPurchase supplies the reaction to the bonus flag: Initialize applies the
 * flag to the amount, and the first grant clears it, which lowers the amount for the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Shop/CompositePurchaseReward.h"
#include "common/Shop/CurrencyPurchaseReward.h"
#include "common/Shop/FirstPurchaseCurrencyPurchaseReward.h"

namespace Qor::Shop {
namespace {

using Platform::Rx::ReactiveProperty;

TEST(CurrencyPurchaseReward, GrantsTheAmountCurrentAtGrantTimeWithItsIdAsSource) {
    auto inventory = std::make_shared<Items::Inventory>();
    auto amount = std::make_shared<ReactiveProperty<BigDouble>>(BigDouble(10));
    CurrencyPurchaseReward reward(inventory, "hard-currency", amount, "gems.small");
    // The amount changes after the reward was built, so a reward that had copied the 10 in its
    // constructor would fail the 25 expected below.
    amount->Set(BigDouble(25));
    std::vector<std::string> log;
    auto adds = inventory->ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& e) { log.push_back("add " + e.faucetOrSink); });
    auto granted = reward.OnRewardGranted().Subscribe([&](const BigDouble& value) {
        // Reading the balance inside the handler shows that the currency is already in the
        // inventory when the reward announces the grant.
        log.push_back("granted " + std::to_string(value.ToDouble()) + " holding " +
                      std::to_string(inventory->GetItem("hard-currency")->Amount().ToDouble()));
    });
    auto task = reward.GrantReward();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(log,
              (std::vector<std::string>{"add gems.small", "granted 25.000000 holding 25.000000"}));
}

TEST(CompositePurchaseReward, GrantsEveryRewardInOrderAndRemovesOnlyTheFirstOccurrence) {
    auto inventory = std::make_shared<Items::Inventory>();
    auto a = std::make_shared<CurrencyPurchaseReward>(inventory, "coin", BigDouble(1), "a");
    auto b = std::make_shared<CurrencyPurchaseReward>(inventory, "coin", BigDouble(2), "b");
    // The same object sits at both ends, so one grant adds 1 + 2 + 1 = 4 coins and Remove(a) has
    // two candidates.
    CompositePurchaseReward composite({a, b, a});
    std::vector<std::string> sources;
    auto adds = inventory->ObserveAdd().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sources.push_back(e.faucetOrSink); });
    EXPECT_TRUE(composite.GrantReward().IsCompletedSuccessfully());
    EXPECT_EQ(sources, (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(inventory->GetItem("coin")->Amount().ToDouble(), 4.0);
    // Taking out the first a leaves {b, a}; taking out the last would leave {a, b}.
    EXPECT_TRUE(composite.Remove(a));
    ASSERT_EQ(composite.PurchaseRewards().size(), 2u);
    EXPECT_EQ(composite.PurchaseRewards()[0], b);
    EXPECT_EQ(composite.PurchaseRewards()[1], a);
}

// A concrete first-purchase reward: double the amount while the bonus is active.
class DoubledFirstPurchase final : public FirstPurchaseCurrencyPurchaseReward {
public:
    DoubledFirstPurchase(std::shared_ptr<Items::IInventory> inventory,
                         std::shared_ptr<ReactiveProperty<bool>> bonus)
        : FirstPurchaseCurrencyPurchaseReward(
              std::move(inventory), "coin",
              std::make_shared<ReactiveProperty<BigDouble>>(BigDouble(10)), "first",
              std::move(bonus), BigDouble(10)) {}
    std::vector<bool> seen;

protected:
    void OnFirstPurchaseRewardActiveChanged(bool active) override {
        seen.push_back(active);
        // Standard amount and bonus are both 10, so this sets 20 while active and 10 afterwards.
        MutableAmount().Set(active ? StandardAmount() + FirstPurchaseBonusAmount()
                                   : StandardAmount());
    }
};

TEST(FirstPurchaseCurrencyPurchaseReward, TheFirstGrantEndsTheBonusAndTheSecondLeavesItEnded) {
    auto inventory = std::make_shared<Items::Inventory>();
    auto bonus = std::make_shared<ReactiveProperty<bool>>(true);
    DoubledFirstPurchase reward(inventory, bonus);
    // Hands the flag's current value to the override, so the amount is 20 before any grant.
    reward.Initialize();
    EXPECT_EQ(reward.Amount().Value().ToDouble(), 20.0);
    (void)reward.GrantReward();
    EXPECT_FALSE(bonus->Value());
    EXPECT_EQ(inventory->GetItem("coin")->Amount().ToDouble(), 20.0);
    (void)reward.GrantReward();
    EXPECT_FALSE(reward.IsFirstPurhaseBonusActive().Value());
    // 20 from the first grant plus the plain 10 from the second.
    EXPECT_EQ(inventory->GetItem("coin")->Amount().ToDouble(), 30.0);
    EXPECT_EQ(reward.seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace Qor::Shop
