/*
 * Checks the analytics services that share one interface: a composite that validates names and
 * forwards to several sinks, and sinks that write to a cloud service, a crash reporter, a replay
 * queue and the log. Two recording doubles stand at the ends, one for a sink and one for the
 * cloud, and turn each call into a line of text that keeps order and, where it matters, the
 * value's type. Change watches are driven by a reactive property, which delivers its current value
 * on subscribing and each new one after that. The failure cases also check what was sent or kept
 * when a call throws.
 */
#include "common/Analytics/AnalyticsServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/support/Assertions.h"

namespace Qor::Analytics {
namespace {

using Lines = std::vector<std::string>;
using Platform::Kits::Analytics::ICloudAnalytics;
using Platform::Kits::Store::Product;

Product ProductOf(std::string id) {
    Product product;
    product.Id = std::move(id);
    return product;
}

// Each pair starts with a space, so the result can be appended directly to an event name, and an
// empty set adds nothing.
std::string ParametersText(const AnalyticsParameters& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters)
        text += " " + key + "=" + IAnalyticsService::TextOf(value);
    return text;
}

// Every call it gets, as a line.
class RecordingSink final : public IAnalyticsService {
public:
    using IAnalyticsService::LogEvent;
    void LogEvent(const std::string& name) override { calls.push_back(name); }
    // The suffix names the overload that was called. Without it, 7 as int32 and 7 as int64 would
    // give the same line.
    void LogEvent(const std::string& name, const std::string& p, std::int32_t v) override {
        calls.push_back(name + " " + p + "=" + TextOf(v) + " (int32)");
    }
    void LogEvent(const std::string& name, const std::string& p, std::int64_t v) override {
        calls.push_back(name + " " + p + "=" + TextOf(v) + " (int64)");
    }
    void LogEvent(const std::string& name, const std::string& p, double v) override {
        calls.push_back(name + " " + p + "=" + TextOf(v) + " (double)");
    }
    // Carries no type suffix, so its line looks the same as that of a map holding one entry.
    void LogEvent(const std::string& name, const std::string& p, const std::string& v) override {
        calls.push_back(name + " " + p + "=" + v);
    }
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        calls.push_back(name + ParametersText(parameters));
    }
    // The name and parameter are captured by copy because the subscription outlives this call. The
    // sink is captured by pointer, so it must still exist when a value arrives.
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string& p,
        Platform::Rx::IObservable<std::int32_t>& values) override {
        return values.Subscribe([this, name, p](const std::int32_t& v) {
            calls.push_back("change " + name + " " + p + "=" + TextOf(v));
        });
    }
    void SetEnabled(const std::string& userId) override { calls.push_back("enabled " + userId); }
    // Only the product id is kept. The parameters and the flag are dropped, so tests that use this
    // sink cannot tell them apart.
    void LogPurchaseSuccessEvent(const Product& product, const Parameters&, bool) override {
        calls.push_back("purchase " + product.Id);
    }
    void LogPurchaseFailedEvent(const Product& product, const Parameters&, bool) override {
        calls.push_back("purchase failed " + product.Id);
    }
    void LogAdRevenuePaid(const std::string& network, const std::string&, const std::string&,
                          double, const std::optional<Parameters>&) override {
        calls.push_back("revenue " + network);
    }
    void LogRateAppEvent(bool) override { calls.push_back("rate"); }
    Lines calls;
};

class RecordingCloud final : public ICloudAnalytics {
public:
    // Marks each value with the type it arrived as: quotes for text, L for 64-bit, i for 32-bit
    // and d for the remaining floating-point case. So 3 sent as int64 reads 3L and as int32 reads
    // 3i.
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override {
        std::string line = name;
        for (const Parameter& parameter : parameters)
            line += " " + parameter.Name + "=" +
                    std::visit(
                        [](const auto& v) -> std::string {
                            using T = std::decay_t<decltype(v)>;
                            // The choice has to be made at compile time, because each branch must
                            // compile only for its own type: joining quotes to a number would not.
                            if constexpr (std::is_same_v<T, std::string>)
                                return "'" + v + "'";
                            else if constexpr (std::is_same_v<T, std::int64_t>)
                                return std::to_string(v) + "L";
                            else if constexpr (std::is_same_v<T, std::int32_t>)
                                return std::to_string(v) + "i";
                            else
                                return IAnalyticsService::TextOf(v) + "d";
                        },
                        parameter.Value);
        calls.push_back(line);
    }
    void SetUserId(const std::string& id) override { calls.push_back("user id " + id); }
    void SetAnalyticsCollectionEnabled(bool on) override {
        calls.push_back(std::string("collection ") + (on ? "on" : "off"));
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        calls.push_back("property " + name + "=" + value);
    }
    // Writes each consent type as its number followed by + for granted or - for anything else, in
    // the order of the settings, as in "consent 0+ 1-".
    void SetConsent(const ConsentSettings& settings) override {
        std::string line = "consent";
        for (const auto& [type, status] : settings)
            line += std::string(" ") + std::to_string(static_cast<int>(type)) +
                    (status == ConsentStatus::Granted ? "+" : "-");
        calls.push_back(line);
    }
    Lines calls;
};

// --- the name rule ---

struct IllegalName {
    const char* label;
    std::string name;
};

class CompositeNameRule : public ::testing::TestWithParam<IllegalName> {
protected:
    // The message quotes the rejected name itself, whether it was the event or the parameter that
    // broke the rule.
    std::string Message(const std::string& name) const {
        return "Event name or parameter '" + name +
               "' contains illegal characters. Event names must not contain spaces, dollar "
               "signs, slashes, square brackets, or hyphens.";
    }

    std::shared_ptr<RecordingSink> first = std::make_shared<RecordingSink>();
    std::shared_ptr<RecordingSink> second = std::make_shared<RecordingSink>();
    // Two sinks, so a test can see that a rejected call reached neither of them.
    CompositeAnalyticsService composite{{first, second}};
};

TEST_P(CompositeNameRule, RejectsTheNameInEveryPlaceWithItsMessageAndForwardsNothing) {
    const std::string bad = GetParam().name;
    const std::string message = Message(bad);
    // The legal key comes first, so stopping after one good key would miss the bad one behind it.
    AnalyticsParameters badKey;
    badKey.Add("ok_key", std::string("v"));
    badKey.Add(bad, 1.0);
    AnalyticsParameters good;
    good.Add("ok_key", std::string("v"));
    // Holds a value from the start, so a watch that was wrongly set up would already have written
    // a line for 3.
    Platform::Rx::ReactiveProperty<std::int32_t> values(3);
    EXPECT_THROW_MESSAGE(composite.LogEvent(bad), Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE(composite.LogEvent(bad, "p", std::int32_t{1}), Platform::ArgumentException,
                         message);
    EXPECT_THROW_MESSAGE(composite.LogEvent("ok", bad, std::int64_t{1}),
                         Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE(composite.LogEvent("ok", bad, 1.5), Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE(composite.LogEvent("ok", bad, std::string("v")),
                         Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE(composite.LogEvent(bad, good), Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE(composite.LogEvent("ok", badKey), Platform::ArgumentException, message);
    EXPECT_THROW_MESSAGE((void)composite.LogChangeEvents("ok", bad, values),
                         Platform::ArgumentException, message);
    // A change after the rejected LogChangeEvents() shows that no sink was left subscribed.
    values.Set(4);
    EXPECT_TRUE(first->calls.empty());
    EXPECT_TRUE(second->calls.empty());
}

// Each name breaks the rule with exactly one character, so every character is tested on its own.
// The labels become part of the test names, which may hold only letters and digits here, hence
// words in place of the characters.
INSTANTIATE_TEST_SUITE_P(EachIllegalCharacter, CompositeNameRule,
                         ::testing::Values(IllegalName{"Space", "level up"},
                                           IllegalName{"Dollar", "gems$"},
                                           IllegalName{"Slash", "shop/open"},
                                           IllegalName{"OpeningBracket", "slot[1"},
                                           IllegalName{"ClosingBracket", "slot1]"},
                                           IllegalName{"Hyphen", "soft-currency"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CompositeAnalytics, ForwardsNamesOfLettersDigitsAndUnderscoresToEverySinkInOrder) {
    auto first = std::make_shared<RecordingSink>();
    auto second = std::make_shared<RecordingSink>();
    CompositeAnalyticsService composite({first, second});
    AnalyticsParameters parameters;
    parameters.Add("page_name", std::string("s_GamePage"));
    parameters.Add("seconds2", 2.5);
    composite.LogEvent("Level_10_done");
    composite.LogEvent("open_s_GamePage", parameters);
    composite.LogEvent("e", "n", std::int32_t{7});
    composite.SetEnabled("user-1");
    // The hyphen in the product id would be refused in an event name, but the purchase still goes
    // through.
    composite.LogPurchaseFailedEvent(ProductOf("gems-small"), {}, false);  // never checked
    const Lines expected{"Level_10_done", "open_s_GamePage page_name=s_GamePage seconds2=2.5",
                         "e n=7 (int32)", "enabled user-1", "purchase failed gems-small"};
    // Both sinks get the same calls in the same order, and "(int32)" shows that the composite kept
    // the overload.
    EXPECT_EQ(first->calls, expected);
    EXPECT_EQ(second->calls, expected);
    // A null sink is refused on construction, and the error names the whole list, not the entry.
    EXPECT_EQ(NullArgumentOf([] { CompositeAnalyticsService({nullptr}); }), "services");
}

TEST(CompositeAnalytics, OneSubscriptionHoldsEverySinksChangeWatch) {
    auto first = std::make_shared<RecordingSink>();
    auto second = std::make_shared<RecordingSink>();
    CompositeAnalyticsService composite({first, second});
    Platform::Rx::ReactiveProperty<std::int32_t> level(1);
    Platform::Rx::Disposable watch = composite.LogChangeEvents("level", "value", level);
    level.Set(2);
    watch.Dispose();
    level.Set(3);
    // The 1 is delivered on subscribing and the 2 by Set(). The 3 comes after the one Dispose(),
    // which must have ended the watch in both sinks.
    EXPECT_EQ(first->calls, (Lines{"change level value=1", "change level value=2"}));
    EXPECT_EQ(second->calls, first->calls);
}

// --- the cloud sink ---

class CloudSink : public ::testing::Test {
protected:
    std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();
    bool adsAllowed = false;
    // The sink gets a function, not a value, so it can ask again at every SetEnabled(). The lambda
    // reads the field above through the fixture.
    CloudAnalyticsService sink{cloud, [this] { return adsAllowed; }};
};

TEST_F(CloudSink, SetEnabledSetsTheUserCollectionPersonalisationAndTheFourConsentsInOrder) {
    sink.SetEnabled("u-1");
    // Changed between two calls on the same sink: the first sends "false" and four refusals, the
    // second "true" and four grants. An answer kept from construction would fail here.
    adsAllowed = true;
    sink.SetEnabled("u-2");
    EXPECT_EQ(cloud->calls,
              (Lines{"user id u-1", "collection on", "property allow_personalized_ads=false",
                     "consent 0- 1- 2- 3-", "user id u-2", "collection on",
                     "property allow_personalized_ads=true", "consent 0+ 1+ 2+ 3+"}));
}

// A map widens its int32, so 3 arrives as 3L, while the single-value overload keeps 5 as 5i. The
// float arrives as 0.5d, and the date and the flag arrive as quoted text.
TEST_F(CloudSink, KeepsIntegersAndFloatsAsTheCloudHasThemAndSendsTheTextOfAnythingElse) {
    AnalyticsParameters parameters;
    parameters.Add("text", std::string("a"));
    parameters.Add("int32", std::int32_t{3});
    parameters.Add("int64", std::int64_t{4});
    parameters.Add("float", 0.5f);
    parameters.Add("date", Platform::DateTimeOffset::FromUnixTimeSeconds(0));
    parameters.Add("flag", true);
    sink.LogEvent("typed", parameters);
    sink.LogEvent("single", "n", std::int32_t{5});
    EXPECT_EQ(cloud->calls, (Lines{"typed text='a' int32=3L int64=4L float=0.5d "
                                   "date='1970-01-01T00:00:00.0000000+00:00' flag='True'",
                                   "single n=5i"}));
}

// The 3 present on subscribing is swallowed, and 4 and 5 are sent. The second watch uses the same
// event and parameter, so its opening 5 is sent at once, which explains the repeated last line.
// The memory belongs to the sink and not to the subscription.
TEST_F(CloudSink, AChangeWatchSwallowsTheFirstValueOfEachPairOnceForTheLifeOfTheSink) {
    Platform::Rx::ReactiveProperty<std::int32_t> gems(3);
    Platform::Rx::Disposable watch = sink.LogChangeEvents("gems", "amount", gems);
    gems.Set(4);
    gems.Set(5);
    watch.Dispose();
    Platform::Rx::Disposable again = sink.LogChangeEvents("gems", "amount", gems);
    EXPECT_EQ(cloud->calls, (Lines{"gems amount=4i", "gems amount=5i", "gems amount=5i"}));
}

TEST_F(CloudSink, PurchasesRatingAndRevenueGiveTheirEvents) {
    Product product = ProductOf("gems.small");
    // The title differs from the id on purpose: the expected lines show that the title is what
    // gets sent.
    product.LocalizedTitle = "Small gems";
    sink.LogPurchaseSuccessEvent(product, {}, true);
    sink.LogPurchaseFailedEvent(product, {}, false);
    sink.LogRateAppEvent(false);
    AnalyticsParameters extra;
    extra.Add("placement", std::string("InstantIncome"));
    // The extra parameter has to follow the event's own four, after the value.
    sink.LogAdRevenuePaid("local", "unit-1", "USD", 0.25, extra);
    EXPECT_EQ(cloud->calls,
              (Lines{"Purchase_Sucess product='Small gems'", "Purchase_Error product='Small gems'",
                     "Rate_App isSucess='False'",
                     "ad_impression ad_source='local' ad_unit_name='unit-1' currency='USD' "
                     "value=0.25d placement='InstantIncome'"}));
    // An extra parameter may not reuse one of the event's own names, here "currency". The call
    // throws before anything is sent, so the count stays at the four events above.
    AnalyticsParameters repeated;
    repeated.Add("currency", std::string("EUR"));
    EXPECT_THROW(sink.LogAdRevenuePaid("local", "unit-1", "USD", 0.25, repeated),
                 Platform::ArgumentException);
    EXPECT_EQ(cloud->calls.size(), 4u);
}

// --- the crash-report, flush and log sinks ---

TEST(CrashReportSink, WritesOnlyEventNamesAndTheUserIdAndRefusesTheRest) {
    // Three of these events share no parameter text with the expected lines: the values "v" and
    // "s" must not turn up in a crash report.
    auto reporter = std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
    CrashReportAnalyticsService sink(reporter);
    AnalyticsParameters parameters;
    parameters.Add("secret", std::string("s"));
    sink.LogEvent("a");
    sink.LogEvent("b", "p", std::string("v"));
    sink.LogEvent("c", parameters);
    Platform::Rx::ReactiveProperty<std::int32_t> level(1);
    Platform::Rx::Disposable watch = sink.LogChangeEvents("level", "value", level);
    level.Set(2);
    sink.SetEnabled("u-9");
    // "level" appears twice, once for the 1 delivered on subscribing and once for the 2. The
    // values themselves are left out.
    EXPECT_EQ(reporter->Lines(), (Lines{"a", "b", "c", "level", "level"}));
    EXPECT_EQ(reporter->UserId(), "u-9");
    // Ratings, purchases and revenue throw here, so this sink cannot simply be given every call of
    // the interface.
    EXPECT_THROW(sink.LogRateAppEvent(true), Platform::NotImplementedException);
    EXPECT_THROW(sink.LogPurchaseSuccessEvent(ProductOf("x"), {}, false),
                 Platform::NotImplementedException);
    EXPECT_THROW(sink.LogAdRevenuePaid("n", "u", "c", 1, std::nullopt),
                 Platform::NotImplementedException);
}

TEST(FlushSink, ReplaysEventsInTheOrderTheyCameAndEmptiesItsQueue) {
    FlushAnalyticsService queue;
    queue.LogEvent("first");
    queue.LogEvent("second", "n", std::int64_t{2});
    Platform::Rx::ReactiveProperty<std::int32_t> level(1);
    // Subscribing delivers the 1 at once, which puts an event in the queue without any change of
    // the property.
    Platform::Rx::Disposable watch = queue.LogChangeEvents("level", "value", level);
    RecordingSink target;
    queue.Flush(target);
    // The replay does not repeat the original overloads: the second line has no "(int64)" and the
    // third no "change", so values reach the target as text or in a map.
    EXPECT_EQ(target.calls, (Lines{"first", "second n=2", "level value=1"}));
    EXPECT_TRUE(queue.OutstandingEvents().empty());
    // Revenue is refused with an explanation of its own, while enabling fails as not implemented,
    // so a caller has to expect two exception types.
    EXPECT_THROW_MESSAGE(queue.LogAdRevenuePaid("n", "u", "c", 1, std::nullopt),
                         Platform::InvalidOperationException,
                         "This method should not be called on FlushAnalyticsService");
    EXPECT_THROW(queue.SetEnabled("u"), Platform::NotImplementedException);
}

// The hyphen makes the composite refuse the second event after the first has been passed on. Both
// stay queued, so another Flush() starts again from "ok" and the target has to cope with receiving
// it twice.
TEST(FlushSink, AFailingReplayKeepsTheQueueWhole) {
    FlushAnalyticsService queue;
    queue.LogEvent("ok");
    queue.LogEvent("bad-name");
    CompositeAnalyticsService strict({std::make_shared<RecordingSink>()});
    EXPECT_THROW(queue.Flush(strict), Platform::ArgumentException);
    EXPECT_EQ(queue.OutstandingEvents().size(), 2u);
}

TEST(LogSink, WritesOneInformationLineACall) {
    // Has to exist before the calls, since it collects the messages written while it is alive.
    Platform::LogCapture log;
    LogAnalyticsService sink;
    AnalyticsParameters parameters;
    parameters.Add("a", std::string("x"));
    parameters.Add("b", 1.5);
    sink.LogEvent("e");
    sink.LogEvent("e", "n", std::int32_t{3});
    sink.LogEvent("e", parameters);
    sink.LogAdRevenuePaid("net", "unit", "USD", 0.5, parameters);
    sink.LogPurchaseSuccessEvent(ProductOf("gems"), {}, false);
    sink.LogPurchaseFailedEvent(ProductOf("gems"), {}, false);
    sink.LogRateAppEvent(true);
    // Adds no line at information level: eight calls are made and seven lines are expected.
    sink.SetEnabled("u");
    // Every attribute is followed by a comma and a space, the last one too, so the lists end in ",
    // ]".
    EXPECT_EQ(log.Messages(Platform::LogLevel::Information),
              (Lines{"LogAnalyticsEvent: e", "LogAnalyticsEvent: e, n: 3",
                     "LogAnalyticsEvent: e, attributes:[a: x, b: 1.5, ]",
                     "LogAnalyticsEvent: Ad_Revenue_Paid, adNetwork: net, adUnitId: unit, "
                     "currency: USD, revenue: 0.5, additionalParameters:[a: x, b: 1.5, ]",
                     "LogAnalyticsEvent: Purchase_Success, product: gems",
                     "LogAnalyticsEvent: Purchase_Error, product: gems",
                     "LogAnalyticsEvent: Rate_App, isSuccess: True"}));
}

}  // namespace
}  // namespace Qor::Analytics
