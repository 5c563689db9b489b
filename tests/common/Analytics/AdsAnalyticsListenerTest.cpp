/*
 * Checks a listener that turns successful rewarded shows and paid-revenue reports into analytics
 * calls. Scripted ads and a scripted provider push values into their streams, the listener
 * forwards them, and a recording service writes each call as a line to compare. Successes are held
 * back while the ad-free flag is on, and a show whose parameters cannot be sent raises an error
 * and leaves no line.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "common/Analytics/AdsAnalyticsListener.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/Ads/AdsTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Analytics {
namespace {

using Ads::IRewardedAd;
using Ads::RevenuePaidData;
using Ads::RewardedAdReactiveAsset;
using Ads::Testing::ScriptedAd;
using Ads::Testing::ScriptedProvider;
using Parameters = Platform::Kits::IAnalyticsService::Parameters;

// Writes each event it is sent as one line.
class EventLines final : public Platform::Kits::NullAnalyticsService {
public:
    using NullAnalyticsService::LogEvent;
    // Parameters are written in the order the container yields them, so the line also shows which
    // came first. The using declaration above keeps the other LogEvent overloads callable, which
    // this override would otherwise hide.
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        std::string line = name;
        for (const auto& [key, value] : parameters) line += " " + key + "=" + TextOf(value);
        lines.push_back(line);
    }
    void LogAdRevenuePaid(const std::string& network, const std::string& unit,
                          const std::string& currency, double revenue,
                          const std::optional<Parameters>& additional) override {
        // The suffix shows whether the optional parameters were passed at all, which their absence
        // from the line would not reveal.
        lines.push_back("revenue " + network + " " + unit + " " + currency + " " + TextOf(revenue) +
                        (additional ? " with more" : ""));
    }
    std::vector<std::string> lines;
};

// With a null ad the asset is reset and left without a value, which gives the listener an asset
// that holds no ad.
std::shared_ptr<RewardedAdReactiveAsset> AssetHolding(std::string id, std::string name,
                                                      std::shared_ptr<ScriptedAd> ad) {
    auto asset = std::make_shared<RewardedAdReactiveAsset>(std::move(id), std::move(name), "unit");
    asset->ResetValue();
    if (ad) asset->SetValue(std::move(ad));
    return asset;
}

// Builds a map with one entry. The value is type-erased, so callers spell out its type, as in
// std::int32_t{50}, because that decides how it is turned into text.
IRewardedAd::ParametersPointer Shown(std::string key, std::any value) {
    auto parameters = std::make_shared<IRewardedAd::Parameters>();
    parameters->emplace(std::move(key), std::move(value));
    return parameters;
}

class AdsAnalytics : public ::testing::Test {
protected:
    // The members, the listener among them, are complete before this body runs, so every test
    // starts with the subscriptions in place.
    AdsAnalytics() { listener.Initialize(); }

    std::shared_ptr<EventLines> analytics = std::make_shared<EventLines>();
    std::shared_ptr<ScriptedAd> income = std::make_shared<ScriptedAd>();
    std::shared_ptr<ScriptedAd> buff = std::make_shared<ScriptedAd>();
    std::shared_ptr<ScriptedProvider> provider = std::make_shared<ScriptedProvider>();
    std::shared_ptr<Platform::Rx::ReactiveProperty<bool>> adFree =
        std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    // The third asset holds no ad, so each test also requires the listener to start with a
    // placement that is still empty.
    AdsAnalyticsListener listener{analytics,
                                  {AssetHolding("InstantIncome", "Instant income", income),
                                   AssetHolding("IncomeBuff", "Income buff", buff),
                                   AssetHolding("Empty", "Nothing held", nullptr)},
                                  provider,
                                  adFree};
};

// The placement is reported by the asset's name, "Instant income", and not by its id,
// "InstantIncome". A null map adds nothing after it.
TEST_F(AdsAnalytics, ASuccessfulShowNamesItsPlacementFirstThenItsOwnParameters) {
    income->onSuccess.OnNext(Shown("reward", std::int32_t{50}));
    buff->onSuccess.OnNext(nullptr);
    EXPECT_EQ(analytics->lines,
              (std::vector<std::string>{"rewarded_ad_success ad_placement=Instant income reward=50",
                                        "rewarded_ad_success ad_placement=Income buff"}));
}

TEST_F(AdsAnalytics, WhileTheAdFreeModeIsOnSuccessesAreNotReported) {
    adFree->Set(true);
    income->onSuccess.OnNext(nullptr);
    EXPECT_TRUE(analytics->lines.empty());
    // The flag is consulted at each success, so reporting resumes without a new subscription, and
    // the success from the ad-free time is not sent later. One line is left in the end.
    adFree->Set(false);
    income->onSuccess.OnNext(nullptr);
    EXPECT_EQ(analytics->lines.size(), 1u);
}

struct FaultCase {
    const char* key;
    std::any value;
    const char* message;
};

// AdsAnalytics already derives from Test, so only the parameter interface is added. TestWithParam
// would bring in a second Test base.
class AdsAnalyticsFaults : public AdsAnalytics, public ::testing::WithParamInterface<FaultCase> {};

// The error travels out through OnNext() to whoever pushed the value, and no partial event is left
// behind.
TEST_P(AdsAnalyticsFaults, AShowWhoseParametersCannotBeSentSendsNothing) {
    EXPECT_THROW_MESSAGE(income->onSuccess.OnNext(Shown(GetParam().key, GetParam().value)),
                         Platform::ArgumentException, GetParam().message);
    EXPECT_TRUE(analytics->lines.empty());
}

// The first case repeats the key that the listener sets itself. The second holds a type that has
// no text form for analytics.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsAnalyticsFaults,
    ::testing::Values(FaultCase{"ad_placement", std::string("other"),
                                "The parameter 'ad_placement' is already set."},
                      FaultCase{"list", std::vector<int>{1},
                                "The parameter 'list' cannot be sent to analytics."}));

TEST_F(AdsAnalytics, EveryRevenueReportIsPassedOnWithoutAdditionalParameters) {
    // The suffix " with more" must be missing from the line, as it would mean that additional
    // parameters were passed along.
    provider->onRevenuePaid.OnNext(RevenuePaidData("local", "unit-1", "USD", 0.5));
    EXPECT_EQ(analytics->lines, (std::vector<std::string>{"revenue local unit-1 USD 0.5"}));
}

// Both kinds of source are fired after Dispose(), an ad's success and the provider's revenue,
// since the listener subscribes to them separately.
TEST_F(AdsAnalytics, DisposeEndsEverySubscription) {
    listener.Dispose();
    income->onSuccess.OnNext(nullptr);
    provider->onRevenuePaid.OnNext(RevenuePaidData("local", "unit-1", "USD", 0.5));
    EXPECT_TRUE(analytics->lines.empty());
}

// Each case makes just one input null and keeps the others valid. A null asset inside the list is
// refused like a null argument.
TEST(AdsAnalyticsInputs, AreRequired) {
    auto analytics = std::make_shared<EventLines>();
    auto provider = std::make_shared<ScriptedProvider>();
    auto adFree = std::make_shared<Platform::Rx::ReactiveProperty<bool>>(false);
    EXPECT_THROW(AdsAnalyticsListener(nullptr, {}, provider, adFree),
                 Platform::ArgumentNullException);
    EXPECT_THROW(AdsAnalyticsListener(analytics, {nullptr}, provider, adFree),
                 Platform::ArgumentNullException);
    EXPECT_THROW(AdsAnalyticsListener(analytics, {}, nullptr, adFree),
                 Platform::ArgumentNullException);
    EXPECT_THROW(AdsAnalyticsListener(analytics, {}, provider, nullptr),
                 Platform::ArgumentNullException);
}

}  // namespace
}  // namespace Qor::Analytics
