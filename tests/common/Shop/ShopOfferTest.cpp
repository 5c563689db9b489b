/*
 * Follows a purchase through a ShopOfferController and the ShopController that holds it: the
 * option is paid, the rewards are granted, then the subscribers hear of it. Fixture connects a
 * scripted option and two scripted rewards to one log, so a test can pause between the steps and
 * compare the whole sequence as a list of strings. Tests that need no pause use
 * FreePurchaseOption, whose purchase completes within the call. The last tests cover default ids,
 * grouping and the duplicates that the constructors refuse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Shop/FreePurchaseOption.h"
#include "common/Shop/ShopController.h"
#include "common/Shop/ShopOfferController.h"
#include "platform/core/Exceptions.h"
#include "tests/common/Shop/ShopTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Shop {
namespace {

using Result = IPurchaseOption::Result;
using Testing::ScriptedOption;
using Testing::ScriptedReward;

// Member order matters. The log comes first because the option and the rewards keep a pointer to
// it, and the subscriptions come last so that they are destroyed before the shop, the offer and
// the log their handlers use. The handlers capture this, so a Fixture has to stay where it was
// built.
struct Fixture {
    std::vector<std::string> log;
    std::shared_ptr<ScriptedOption> option = std::make_shared<ScriptedOption>(&log);
    std::shared_ptr<ScriptedReward> first = std::make_shared<ScriptedReward>("a", &log);
    std::shared_ptr<ScriptedReward> second = std::make_shared<ScriptedReward>("b", &log);
    std::shared_ptr<ShopOfferController> offer = std::make_shared<ShopOfferController>(
        "gems.small", "", "HardCurrencyOffers", 0,
        std::vector<ShopOfferController::RewardPointer>{first, second}, option);
    ShopController shop{{offer}};
    Platform::Rx::Disposable shopSubscription;
    Platform::Rx::Disposable offerSubscription;
    Platform::Rx::Disposable observableSubscription;

    Fixture() {
        // The shop is subscribed to before the offer, and the order of the log lines expected in
        // the first test rests on that.
        shopSubscription =
            shop.OnShopOfferPurchased().Subscribe([this](const ShopOfferPurchase& p) {
                // Compares pointers, so "same option" means that the event carries the very object
                // that was passed to TryPurchase.
                log.push_back("shop " + p.Offer->Id() +
                              (p.Option == option ? " same option" : " other"));
            });
        offerSubscription =
            offer->OnPurchased().Subscribe([this](const std::shared_ptr<IReadOnlyPurchaseOption>&) {
                log.push_back("OnPurchased");
            });
        observableSubscription = offer->OnPurchasedObservable().Subscribe(
            [this](const std::shared_ptr<IReadOnlyPurchaseOption>&) {
                log.push_back("observable");
            });
    }
};

TEST(ShopOffer, PaysThenGrantsEveryRewardThenAnnouncesTheOfferAndTheShopInOrder) {
    Fixture f;
    auto purchase = f.offer->TryPurchase(f.option);
    // The payment is still unanswered here, so a reward in the log would have been granted before
    // it was paid for.
    EXPECT_EQ(f.log, (std::vector<std::string>{"fulfil"}));
    f.option->Answer(Result::Success());
    // Both grants have started while neither is complete, so the offer does not wait for one
    // reward before it starts the next.
    EXPECT_EQ(f.log, (std::vector<std::string>{"fulfil", "grant a", "grant b"}));
    // Completing the second reward first shows that the purchase waits for both, not just for the
    // last in the list.
    f.second->Complete();
    EXPECT_FALSE(purchase.IsCompleted());
    f.first->Complete();
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_TRUE(purchase.Result().IsSuccess);
    EXPECT_EQ(purchase.Result().FailureReason, "");
    // The shop's stream subscribed first to OnPurchased, so it hears the purchase before the
    // offer's own handler; the observable comes last.
    EXPECT_EQ(f.log, (std::vector<std::string>{"fulfil", "grant a", "grant b", "granted b",
                                               "granted a", "shop gems.small same option",
                                               "OnPurchased", "observable"}));
}

TEST(ShopOffer, AFailedPaymentComesBackUnchangedAndGrantsAndAnnouncesNothing) {
    Fixture f;
    auto purchase = f.offer->TryPurchase(f.option);
    f.option->Answer(Result::Failure("Purchase failed"));
    // A refused payment is an ordinary result and not a fault: the task completes successfully and
    // carries the failure with its reason.
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_FALSE(purchase.Result().IsSuccess);
    EXPECT_EQ(purchase.Result().FailureReason, "Purchase failed");
    EXPECT_EQ(f.log, (std::vector<std::string>{"fulfil"}));
}

TEST(ShopOffer, AnOptionOfAnotherOfferFailsTheTaskAndStartsNothing) {
    Fixture f;
    // The stranger writes to the same log, so a payment started by mistake would show up as
    // "fulfil" in the last check.
    auto stranger = std::make_shared<ScriptedOption>(&f.log);
    auto purchase = f.offer->TryPurchase(stranger);
    ASSERT_TRUE(purchase.IsFaulted());
    EXPECT_THROW_MESSAGE(purchase.Get(), Platform::ArgumentException,
                         "Purchase option does not belong to the offer gems.small.");
    EXPECT_TRUE(f.log.empty());
}

TEST(ShopOffer, AnOfferWithoutRewardsStillAnnouncesItsPurchase) {
    std::vector<std::string> log;
    auto option = std::make_shared<FreePurchaseOption>();
    option->Initialize();
    auto offer = std::make_shared<ShopOfferController>(
        "free", "", "SpecialOffers", 0, std::vector<ShopOfferController::RewardPointer>{}, option);
    ShopController shop({offer});
    auto s1 = shop.OnShopOfferPurchased().Subscribe(
        [&](const ShopOfferPurchase&) { log.push_back("shop"); });
    auto s2 = offer->OnPurchasedObservable().Subscribe(
        [&](const std::shared_ptr<IReadOnlyPurchaseOption>&) { log.push_back("observable"); });
    auto purchase = offer->TryPurchase(option);
    // With no reward to wait for, the purchase is complete when TryPurchase returns.
    ASSERT_TRUE(purchase.IsCompletedSuccessfully());
    EXPECT_EQ(log, (std::vector<std::string>{"shop", "observable"}));
}

TEST(ShopOffer, ALateSubscriberOfTheShopHearsOnlyLaterPurchasesOncePerSubscription) {
    auto option = std::make_shared<FreePurchaseOption>();
    option->Initialize();
    auto offer = std::make_shared<ShopOfferController>(
        "free", "", "SpecialOffers", 0, std::vector<ShopOfferController::RewardPointer>{}, option);
    ShopController shop({offer});
    (void)offer->TryPurchase(option);
    int a = 0;
    int b = 0;
    // One purchase has already happened, so a count of 2 would mean that it was replayed. A count
    // of 1 for both also shows that two subscriptions do not multiply each other's events.
    auto s1 = shop.OnShopOfferPurchased().Subscribe([&](const ShopOfferPurchase&) { ++a; });
    auto s2 = shop.OnShopOfferPurchased().Subscribe([&](const ShopOfferPurchase&) { ++b; });
    (void)offer->TryPurchase(option);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST(ShopOffer, GetDefaultIdJoinsTheCategoryAndTheIndex) {
    EXPECT_EQ(ShopOfferController::GetDefaultId("SpecialOffers", 0), "SpecialOffers_0");
    EXPECT_EQ(ShopOfferController::GetDefaultId("HardCurrencyOffers", 2), "HardCurrencyOffers_2");
}

TEST(ShopController, GroupsOffersByCategoryAndIndexAndRefusesADuplicatePosition) {
    auto option = std::make_shared<FreePurchaseOption>();
    auto make = [&](const char* id, const char* category, int index) {
        return std::make_shared<ShopOfferController>(
            id, "", category, index, std::vector<ShopOfferController::RewardPointer>{},
            std::make_shared<FreePurchaseOption>());
    };
    // Index 1 is passed before index 0, so the lookups below prove that offers are keyed by their
    // index and not by their place in this list.
    ShopController shop({make("a", "HardCurrencyOffers", 1), make("b", "HardCurrencyOffers", 0),
                         make("c", "SpecialOffers", 0)});
    const auto& categories = shop.ShopOffersByCategoryId();
    ASSERT_EQ(categories.Count(), 2u);
    EXPECT_EQ(categories.At("HardCurrencyOffers").At(0)->Id(), "b");
    EXPECT_EQ(categories.At("HardCurrencyOffers").At(1)->Id(), "a");
    EXPECT_EQ(categories.At("SpecialOffers").At(0)->Id(), "c");
    // Both offers claim index 0 of category X. The index is the key that collides, hence "Key: 0"
    // in the message, although the ids differ.
    EXPECT_THROW_MESSAGE(ShopController({make("a", "X", 0), make("b", "X", 0)}),
                         Platform::ArgumentException,
                         "An item with the same key has already been added. Key: 0");
    // Here the duplicate is within one offer: the same option object is listed twice, and the
    // offer's own constructor refuses it.
    EXPECT_THROW_MESSAGE(
        ShopOfferController("x", "", "X", 0, std::vector<ShopOfferController::RewardPointer>{},
                            std::vector<ShopOfferController::OptionPointer>{option, option}),
        Platform::ArgumentException, "An item with the same key has already been added.");
}

}  // namespace
}  // namespace Qor::Shop
