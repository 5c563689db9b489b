/*
 * Checks what a rewarded ad asks of its provider and what its callers and subscribers get back,
 * first against a scripted provider and then through a decorator that answers by itself while an
 * ad-free flag is on. A show runs in two steps: Show() or ShowRewardedAd() hands back a task, and
 * End() on the scripted provider supplies the result that completes it. The scripted provider logs
 * each request as a line of text, so comparing its whole log also catches extra or reordered
 * calls. A counter listens to the ads' success streams and is checked in both modes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Ads/AdsWatchedCounter.h"
#include "common/Ads/NoAds/NoAdsAdProvider.h"
#include "common/Ads/NoAds/NoAdsAdProviderDecorator.h"
#include "common/Ads/RewardedAd.h"
#include "common/Ads/RewardedAdReactiveAsset.h"
#include "platform/rx/CompositeDisposable.h"
#include "tests/common/Ads/AdsTestSupport.h"

namespace Qor::Ads {
namespace {

using Testing::ScriptedProvider;
using ShowResult = IRewardedAd::ShowResult;

class RewardedAdTest : public ::testing::Test {
protected:
    // Every ad made here reports to the same two counters and the same emitted list, whichever
    // unit it is for. The callbacks and the subscription capture the fixture, so an ad must not be
    // shown after its test has ended.
    std::shared_ptr<RewardedAd> Make(std::string adId, std::string name) {
        auto ad = std::make_shared<RewardedAd>(
            std::move(adId), std::move(name), [this] { ++successCallbacks; },
            [this] { ++notAvailableCallbacks; }, provider);
        subs.Add(ad->OnSuccess().Subscribe(
            [this](const IRewardedAd::ParametersPointer& p) { emitted.push_back(p); }));
        return ad;
    }

    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::vector<IRewardedAd::ParametersPointer> emitted;
    int successCallbacks = 0;
    int notAvailableCallbacks = 0;
    // Declared last, so it is destroyed before the counters and the list that the subscriptions
    // write to.
    Platform::Rx::CompositeDisposable subs;
};

TEST_F(RewardedAdTest, InitializeAsksForTheUnitAtOnce) {
    const auto ad = Make("unit-1", "InstantIncome");
    ad->Initialize();
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"load unit-1"}));
    EXPECT_EQ(ad->Name(), "InstantIncome");
}

TEST_F(RewardedAdTest, AShowOfAUnitThatIsNotReadyFailsAtOnceAndLoadsNothing) {
    const auto ad = Make("unit-1", "InstantIncome");
    provider->ready = false;
    const auto shown = ad->Show();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ShowResult::Failure);
    EXPECT_EQ(notAvailableCallbacks, 1);
    EXPECT_TRUE(emitted.empty());
    // The readiness question is the only request that reaches the provider. A show that really ran
    // would be followed by a load.
    EXPECT_EQ(provider->calls, (std::vector<std::string>{"ready unit-1"}));
}

TEST_F(RewardedAdTest, ASuccessEmitsTheGivenParametersRunsTheCallbackAndLoadsTheNext) {
    const auto ad = Make("unit-1", "IncomeBuff");
    const auto parameters =
        std::make_shared<const IRewardedAd::Parameters>(IRewardedAd::Parameters{{"offer", 7}});
    const auto shown = ad->Show(parameters);
    EXPECT_FALSE(shown.IsCompleted());
    provider->End(ShowResult::Success);
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ShowResult::Success);
    ASSERT_EQ(emitted.size(), 1u);
    // Compares pointers, not contents: subscribers receive the very map that the caller passed to
    // Show().
    EXPECT_EQ(emitted[0], parameters);
    EXPECT_EQ(successCallbacks, 1);
    // The order matters: readiness is asked first, the show carries the placement name as well as
    // the unit, and the next load follows the show.
    EXPECT_EQ(provider->calls,
              (std::vector<std::string>{"ready unit-1", "show unit-1 IncomeBuff", "load unit-1"}));
}

TEST_F(RewardedAdTest, APlainShowEmitsAnAbsentMapAndAFailureEmitsNothingButReloads) {
    const auto ad = Make("unit-1", "IncomeBuff");
    auto first = ad->Show();
    provider->End(ShowResult::Success);
    auto second = ad->Show();
    provider->End(ShowResult::Failure);
    EXPECT_EQ(second.Result(), ShowResult::Failure);
    ASSERT_EQ(emitted.size(), 1u);
    // Show() without parameters emits a null pointer, not an empty map, so a subscriber has to
    // test it before reading.
    EXPECT_EQ(emitted[0], nullptr);
    EXPECT_EQ(successCallbacks, 1);
    // One load follows each of the two shows, so a failed show must also fetch its successor.
    EXPECT_EQ(std::count(provider->calls.begin(), provider->calls.end(), "load unit-1"), 2);
}

TEST_F(RewardedAdTest, TwoPlacementsOfOneUnitShareItsReadinessAndShowUnderTheirOwnNames) {
    const auto a = Make("shared", "InstantIncome");
    const auto b = Make("shared", "IncomeBuff");
    auto first = a->Show();
    provider->End(ShowResult::Success);
    auto second = b->Show();
    provider->End(ShowResult::Success);
    // A finished show logs three calls: ready, show, load. The show of the first placement is
    // therefore at index 1 and that of the second at 3 + 1 = 4.
    EXPECT_EQ(provider->calls[1], "show shared InstantIncome");
    EXPECT_EQ(provider->calls[4], "show shared IncomeBuff");
}

TEST_F(RewardedAdTest, TheCounterStartsFromTheSavedTotalAndCountsEverySuccessOfAnyPlacement) {
    const auto a = Make("u1", "InstantIncome");
    const auto b = Make("u2", "IncomeBuff");
    AdsWatchedCounter counter(41, {a, b});
    counter.Initialize();
    std::vector<std::int32_t> seen;
    auto watch =
        counter.AdsWatchedCount()->Subscribe([&seen](const std::int32_t& v) { seen.push_back(v); });
    // The successes come from different placements with a failure between them: 41 becomes 42,
    // stays 42, then becomes 43.
    for (const auto& [ad, result] : std::vector<std::pair<std::shared_ptr<RewardedAd>, ShowResult>>{
             {a, ShowResult::Success}, {b, ShowResult::Failure}, {b, ShowResult::Success}}) {
        auto shown = ad->Show();
        provider->End(result);
    }
    // The 41 is delivered on subscribing. The failure leaves no entry, not even a repeated 42.
    EXPECT_EQ(seen, (std::vector<std::int32_t>{41, 42, 43}));
    counter.Dispose();
    // A success after Dispose() must no longer be counted, while the last total stays readable.
    auto after = a->Show();
    provider->End(ShowResult::Success);
    EXPECT_EQ(counter.AdsWatchedCount()->Value(), 43);
}

// The asset's own id and the ad unit are separate values: AdId() gives the third constructor
// argument, and the fourth is reached through AdIdIOS().
TEST(RewardedAdReactiveAssetTest, TheAdIdIsTheAndroidUnit) {
    const RewardedAdReactiveAsset asset("ad-instant", "InstantIncome", "android-unit", "ios-unit");
    EXPECT_EQ(asset.Id(), "ad-instant");
    EXPECT_EQ(asset.Name(), "InstantIncome");
    EXPECT_EQ(asset.AdId(), "android-unit");
    EXPECT_EQ(asset.AdIdIOS(), "ios-unit");
}

// --- ad-free mode ---

class NoAdsTest : public ::testing::Test {
protected:
    // The flag is still false here, so each test begins with the mediation provider answering.
    NoAdsTest() { decorator->Initialize(); }

    std::shared_ptr<ScriptedProvider> mediation = std::make_shared<ScriptedProvider>();
    std::shared_ptr<NoAdsAdProvider> noAds = std::make_shared<NoAdsAdProvider>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> flag =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    // Built from the three members above, so it has to stay declared after them.
    std::shared_ptr<NoAdsAdProviderDecorator> decorator =
        std::make_shared<NoAdsAdProviderDecorator>(mediation, noAds, flag);
};

TEST_F(NoAdsTest, WithTheFlagOffEveryCallReachesTheMediationProvider) {
    mediation->ready = false;
    EXPECT_FALSE(decorator->IsRewardedAdReady("u"));
    decorator->LoadRewardedAd("u");
    auto shown = decorator->ShowRewardedAd("u", "P");
    mediation->End(ShowResult::Failure);
    EXPECT_EQ(shown.Result(), ShowResult::Failure);
    EXPECT_EQ(mediation->calls, (std::vector<std::string>{"ready u", "load u", "show u P"}));
}

TEST_F(NoAdsTest, WithTheFlagOnEveryUnitIsReadyAndAShowSucceedsAtOnceWithoutRevenue) {
    flag->Set(true);
    std::vector<std::string> shownPlacements;
    int revenues = 0;
    auto shownWatch = decorator->OnAdShown().Subscribe(
        [&](const std::string& p) { shownPlacements.push_back(p); });
    auto revenueWatch =
        decorator->OnRevenuePaid().Subscribe([&](const RevenuePaidData&) { ++revenues; });
    EXPECT_TRUE(decorator->IsRewardedAdReady("any"));
    decorator->LoadRewardedAd("any");
    const auto shown = decorator->ShowRewardedAd("any", "IncomeBuff");
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), ShowResult::Success);
    EXPECT_EQ(shownPlacements, (std::vector<std::string>{"IncomeBuff"}));
    EXPECT_EQ(revenues, 0);
    // The ad-free show is already complete when it returns, so nothing is left being watched.
    EXPECT_FALSE(decorator->IsWatchingAd()->Value());
    EXPECT_TRUE(mediation->calls.empty());
}

TEST_F(NoAdsTest, TheCounterCountsAdFreeSuccesses) {
    flag->Set(true);
    // The success callback is null, so the success has to reach the counter through the ad's
    // stream alone.
    const auto ad = std::make_shared<RewardedAd>("u", "InstantIncome", nullptr, nullptr, decorator);
    AdsWatchedCounter counter(0, {ad});
    counter.Initialize();
    auto shown = ad->Show();
    // No End() is needed, because the ad-free show completes within the call and takes the total
    // from 0 to 1.
    EXPECT_EQ(counter.AdsWatchedCount()->Value(), 1);
}

TEST_F(NoAdsTest, StreamsAndTheWatchingFlagReadBeforeAChangeFollowIt) {
    std::vector<std::string> shownPlacements;
    auto shownWatch = decorator->OnAdShown().Subscribe(
        [&](const std::string& p) { shownPlacements.push_back(p); });
    // Fetched once, before the flag changes. The same object must report for whichever provider is
    // answering, so callers need not fetch it again.
    const auto watching = decorator->IsWatchingAd();
    auto pending = decorator->ShowRewardedAd("u", "P");
    EXPECT_TRUE(watching->Value());
    flag->Set(true);
    // The pending show still ends through the mediation provider, to its caller.
    EXPECT_FALSE(watching->Value());
    mediation->End(ShowResult::Success);
    EXPECT_EQ(pending.Result(), ShowResult::Success);
    auto free = decorator->ShowRewardedAd("u", "Free");
    flag->Set(false);
    // With the flag off again this show is left pending at the mediation provider, which turns the
    // watching flag back on.
    auto again = decorator->ShowRewardedAd("u", "Again");
    EXPECT_TRUE(watching->Value());
    // This is the second End() on the mediation provider, but the first to be heard. The one for
    // "P" came while the flag was on, so the list holds a single "shown", after "Free".
    mediation->End(ShowResult::Success);
    // "shown" is the mediation stream's own report, heard only while it answers.
    EXPECT_EQ(shownPlacements, (std::vector<std::string>{"Free", "shown"}));
}

}  // namespace
}  // namespace Qor::Ads
