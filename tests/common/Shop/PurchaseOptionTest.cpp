/*
 * Checks how each kind of purchase option (ad, free, currency and store product) decides whether
 * it is available and what it returns from TryFulfill. An option combines its requirements with a
 * source of its own, such as a balance or a product, and follows them after Initialize. A
 * successful use is passed on to the requirements, while a refusal comes back as a result with a
 * fixed reason. The fakes answer at once, so results are read directly without running frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/Shop/AdPurchaseOption.h"
#include "common/Shop/BoolPurchaseOptionRequirement.h"
#include "common/Shop/CurrencyPurchaseOption.h"
#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/InAppPurchasePurchaseOption.h"
#include "common/Shop/OnlyOncePurchaseOptionRequirement.h"
#include "tests/common/Shop/ShopTestSupport.h"

namespace Qor::Shop {
namespace {

using Platform::Rx::ReactiveProperty;
using Result = IPurchaseOption::Result;

// The requirement follows the caller's property, so a test can change availability later by
// setting the flag it kept.
std::shared_ptr<BoolPurchaseOptionRequirement> Flag(std::shared_ptr<ReactiveProperty<bool>> flag) {
    return std::make_shared<BoolPurchaseOptionRequirement>(flag);
}

// A store product that answers a purchase immediately with the state in `next`. It counts its
// calls, so a test can tell that the store was really asked.
class FakeProduct final : public InAppPurchases::IInAppPurchase {
public:
    ReactiveProperty<bool> available{false};
    InAppPurchases::PurchaseResultState next = InAppPurchases::PurchaseResultState::Success;
    int started = 0;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsAvailable() override { return available; }
    std::string GetLocalizedPrice() const override { return "Not available"; }
    void Purchase() override {}
    Platform::Tasks::Task<InAppPurchases::PurchaseResultState> PurchaseAsync() override {
        ++started;
        // The task is already complete when it is returned, which lets TryFulfill finish within
        // the call.
        return Platform::Tasks::FromResult(next);
    }
    const std::string& Id() const override { return id; }
    std::string id = "gems.small";
};

// Each refusal, with what it leaves behind.
struct RefusalCase {
    // The name selects the branch that builds the option, and also labels the case in the test
    // output.
    const char* name;
    const char* reason;
};
// GoogleTest finds this overload by argument type and prints the name in place of the raw bytes of
// the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

// Builds the one option that the case names, tries to use it, and checks that the refusal has its
// exact reason and costs nothing.
TEST_P(Refusals, AreResultsWithTheirExactReason) {
    // As a std::string the name is compared by its text; comparing the plain pointers would
    // compare addresses.
    const std::string name = GetParam().name;
    auto flag = std::make_shared<ReactiveProperty<bool>>(false);
    auto inventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", 50)});
    // Names the currency only. Its own amount is 0, while the balance that counts is the 50 in the
    // inventory.
    auto coin = std::make_shared<const Items::InventoryItem>("soft-currency", 0);
    std::shared_ptr<IPurchaseOption> option;
    auto ad = std::make_shared<Testing::ScriptedAd>();
    auto product = std::make_shared<FakeProduct>();
    if (name == "ad not available")
        option = std::make_shared<AdPurchaseOption>(ad, RequirementList{Flag(flag)});
    if (name == "ad failed") {
        ad->next = Ads::IRewardedAd::ShowResult::Failure;
        option = std::make_shared<AdPurchaseOption>(ad);
    }
    if (name == "free not available")
        option = std::make_shared<FreePurchaseOption>(RequirementList{Flag(flag)});
    // The price of 10 is within the balance of 50, so the flag alone causes this refusal.
    if (name == "currency requirement")
        option = std::make_shared<CurrencyPurchaseOption>(inventory, coin, BigDouble(10), "shop",
                                                          RequirementList{Flag(flag)});
    // There are no requirements here, so the refusal comes from the price: 60 against a balance of
    // 50.
    if (name == "currency short")
        option = std::make_shared<CurrencyPurchaseOption>(inventory, coin, BigDouble(60), "shop");
    if (name == "store failed") {
        product->next = InAppPurchases::PurchaseResultState::Failed;
        option = std::make_shared<InAppPurchasePurchaseOption>(product);
    }
    // A new case needs a branch above; without one the option is still null at this call.
    option->Initialize();
    auto result = option->TryFulfill();
    // Reading the result makes sense only once the task has completed, so the test stops here
    // otherwise.
    ASSERT_TRUE(result.IsCompletedSuccessfully());
    EXPECT_FALSE(result.Result().IsSuccess);
    EXPECT_EQ(result.Result().FailureReason, GetParam().reason);
    // The balance is checked for all cases, and a refusal must leave the full 50.
    EXPECT_EQ(inventory->GetItem("soft-currency")->Amount().ToDouble(), 50.0);
    // The ad is shown only when it is the ad itself that fails. An unavailable option refuses
    // before showing it.
    EXPECT_EQ(ad->shown, name == "ad failed" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, Refusals,
                         ::testing::Values(RefusalCase{"ad not available", "Not available"},
                                           RefusalCase{"ad failed", "Ad failed to show"},
                                           RefusalCase{"free not available", "Not available"},
                                           RefusalCase{"currency requirement",
                                                       "Requirements not fulfilled"},
                                           RefusalCase{"currency short", "Not enough currency"},
                                           RefusalCase{"store failed", "Purchase failed"}));

// The first success marks the requirement as used, which makes the option unavailable at once, and
// a second try is refused.
TEST(FreePurchaseOption, AnOnlyOnceRequirementMakesItUnavailableAfterItsFirstUse) {
    auto once = std::make_shared<OnlyOncePurchaseOptionRequirement>(false);
    FreePurchaseOption option(RequirementList{once});
    EXPECT_FALSE(option.IsAvailable().Value());  // not initialised yet
    option.Initialize();
    EXPECT_TRUE(option.IsAvailable().Value());
    auto first = option.TryFulfill();
    EXPECT_TRUE(first.Result().IsSuccess);
    EXPECT_FALSE(option.IsAvailable().Value());
    EXPECT_EQ(option.TryFulfill().Result().FailureReason, "Not available");
}

// Available and affordable are separate answers. Without requirements the option is available once
// initialised, even with no coins, but it can be fulfilled only while the balance covers the
// price.
TEST(CurrencyPurchaseOption, SpendsThePriceWithItsIdAsSinkAndFollowsAffordability) {
    auto inventory = std::make_shared<Items::Inventory>();
    auto coin = std::make_shared<const Items::InventoryItem>("soft-currency", 0);
    CurrencyPurchaseOption option(inventory, coin, BigDouble(30), "offer-1");
    EXPECT_FALSE(option.CanBeFulfilled().Value());
    option.Initialize();
    EXPECT_TRUE(option.IsAvailable().Value());
    EXPECT_FALSE(option.CanBeFulfilled().Value());
    // The balance is now exactly the price of 30, which is enough.
    inventory->Add("soft-currency", BigDouble(30), "test");
    EXPECT_TRUE(option.CanBeFulfilled().Value());
    std::string sink;
    // Subscribed after the coins were added and before the purchase, so the recorded sink can only
    // come from the spending.
    auto removals = inventory->ObserveRemove().Subscribe(
        [&](const Items::InventoryItemEvent& e) { sink = e.faucetOrSink; });
    EXPECT_TRUE(option.TryFulfill().Result().IsSuccess);
    EXPECT_EQ(sink, "offer-1");
    EXPECT_EQ(inventory->GetItem("soft-currency")->Amount().ToDouble(), 0.0);
    // Spending leaves 0 of the 30 needed, and the answer follows without a new Initialize.
    EXPECT_FALSE(option.CanBeFulfilled().Value());
}

// A failed ad must not use up the single purchase: the requirement stays fulfilled after the
// failure and changes only with the success.
TEST(AdPurchaseOption, MarksItsRequirementsOnlyAfterTheAdWasWatched) {
    auto ad = std::make_shared<Testing::ScriptedAd>();
    auto once = std::make_shared<OnlyOncePurchaseOptionRequirement>(false);
    AdPurchaseOption option(ad, RequirementList{once});
    option.Initialize();
    ad->next = Ads::IRewardedAd::ShowResult::Failure;
    EXPECT_EQ(option.TryFulfill().Result().FailureReason, "Ad failed to show");
    EXPECT_TRUE(once->IsFulfilled().Value());
    ad->next = Ads::IRewardedAd::ShowResult::Success;
    EXPECT_TRUE(option.TryFulfill().Result().IsSuccess);
    EXPECT_FALSE(once->IsFulfilled().Value());
}

// Availability needs both the product and the requirement, but TryFulfill does not depend on it
// and passes the payment to the store anyway.
TEST(InAppPurchasePurchaseOption, FollowsTheProductAndStartsTheStorePurchaseEvenWhenUnavailable) {
    auto product = std::make_shared<FakeProduct>();
    auto flag = std::make_shared<ReactiveProperty<bool>>(true);
    InAppPurchasePurchaseOption option(product, RequirementList{Flag(flag)});
    // Never initialised: unavailable, yet its payment still goes to the store.
    EXPECT_TRUE(option.TryFulfill().Result().IsSuccess);
    EXPECT_EQ(product->started, 1);
    option.Initialize();
    // The flag is true, so what holds the option back here is the product, which is not available
    // yet.
    EXPECT_FALSE(option.IsAvailable().Value());
    product->available.Set(true);
    EXPECT_TRUE(option.IsAvailable().Value());
    // The reverse case: the product is still available and the requirement alone turns the option
    // off.
    flag->Set(false);
    EXPECT_FALSE(option.IsAvailable().Value());
    EXPECT_EQ(option.LocalizedPrice(), "Not available");
}

}  // namespace
}  // namespace Qor::Shop
