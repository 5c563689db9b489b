#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/kits/Analytics/CloudAnalytics.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"

namespace Qor::Analytics {

using Platform::Kits::IAnalyticsService;
using AnalyticsParameters = IAnalyticsService::Parameters;
using AnalyticsValue = IAnalyticsService::Value;

// The event-name rule: an event name, parameter name or attribute key must not hold a space,
// "$", "/", "[", "]" or "-". Otherwise ArgumentException "Event name or parameter '<name>'
// contains illegal characters. Event names must not contain spaces, dollar signs, slashes,
// square brackets, or hyphens." (parameter "name").
void CheckEventName(const std::string& name);

// The sink the game binds: checks every event name, parameter name and attribute key with the
// rule above before anything is forwarded (a rejected call reaches no sink), then forwards the
// call to each sink in order. The other calls are forwarded unchecked. A sink's error reaches
// the caller and the later sinks get nothing.
class CompositeAnalyticsService final : public IAnalyticsService {
public:
    static constexpr std::string_view IllegalEventNameCharacters = " $/[]-";

    // A null sink is an ArgumentNullException ("services").
    explicit CompositeAnalyticsService(std::vector<std::shared_ptr<IAnalyticsService>> services);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int32_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  double parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    // One subscription holding every sink's.
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string& parameterName,
        Platform::Rx::IObservable<std::int32_t>& values) override;
    void SetEnabled(const std::string& userId) override;
    void LogPurchaseSuccessEvent(const Platform::Kits::Store::Product& product,
                                 const Parameters& attributes, bool isRestored) override;
    void LogPurchaseFailedEvent(const Platform::Kits::Store::Product& product,
                                const Parameters& attributes, bool isRestored) override;
    void LogAdRevenuePaid(const std::string& adNetwork, const std::string& adUnitId,
                          const std::string& currency, double revenue,
                          const std::optional<Parameters>& additionalParameters) override;
    void LogRateAppEvent(bool isSuccess) override;

    const std::vector<std::shared_ptr<IAnalyticsService>>& Services() const noexcept {
        return services;
    }

private:
    std::vector<std::shared_ptr<IAnalyticsService>> services;
};

// The sink over the cloud platform's analytics. SetEnabled sets the user id, switches
// collection on, sets the user property "allow_personalized_ads" to "true" or "false" and the
// four consent settings (ad personalisation, ad storage, ad user data, analytics storage)
// granted or denied, as `canRequestAds` answers (asked once for each). Events keep their
// parameters' types where the cloud has them (texts; 32- and 64-bit integers as 64-bit; floats
// as 64-bit floats) and send the text of any other value. A change watch swallows the first
// value of each name and parameter pair for the life of the sink and reports every later one.
// Purchases give "Purchase_Sucess" / "Purchase_Error" with "product" = the store's title;
// the rating answer "Rate_App" with "isSucess" = "True" / "False"; advertisement revenue one
// "ad_impression" event ("ad_source", "ad_unit_name", "currency", "value", then the additional
// parameters: one that repeats a key is an ArgumentException and nothing is sent).
class CloudAnalyticsService final : public IAnalyticsService {
public:
    static constexpr const char* AllowPersonalizedAdsProperty = "allow_personalized_ads";

    // A null analytics is an ArgumentNullException; an empty `canRequestAds` answers false.
    CloudAnalyticsService(std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics,
                          std::function<bool()> canRequestAds);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int32_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  double parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string& parameterName,
        Platform::Rx::IObservable<std::int32_t>& values) override;
    void SetEnabled(const std::string& userId) override;
    void LogPurchaseSuccessEvent(const Platform::Kits::Store::Product& product,
                                 const Parameters& attributes, bool isRestored) override;
    void LogPurchaseFailedEvent(const Platform::Kits::Store::Product& product,
                                const Parameters& attributes, bool isRestored) override;
    void LogAdRevenuePaid(const std::string& adNetwork, const std::string& adUnitId,
                          const std::string& currency, double revenue,
                          const std::optional<Parameters>& additionalParameters) override;
    void LogRateAppEvent(bool isSuccess) override;

private:
    std::shared_ptr<Platform::Kits::Analytics::ICloudAnalytics> analytics;
    std::function<bool()> canRequestAds;
    std::shared_ptr<std::set<std::string>> changeListenerInitializations;
};

// Writes the event names (never their parameters) to the crash reporter's log, a change watch
// every value's; SetEnabled sets the crash reporter's user id. Purchases, revenue and the rating
// answer are NotImplementedException.
class CrashReportAnalyticsService final : public IAnalyticsService {
public:
    // A null reporter is an ArgumentNullException.
    explicit CrashReportAnalyticsService(
        std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string&, std::int32_t) override;
    void LogEvent(const std::string& name, const std::string&, std::int64_t) override;
    void LogEvent(const std::string& name, const std::string&, double) override;
    void LogEvent(const std::string& name, const std::string&, const std::string&) override;
    void LogEvent(const std::string& name, const Parameters&) override;
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string&,
        Platform::Rx::IObservable<std::int32_t>& values) override;
    void SetEnabled(const std::string& userId) override;
    void LogPurchaseSuccessEvent(const Platform::Kits::Store::Product&, const Parameters&,
                                 bool) override;
    void LogPurchaseFailedEvent(const Platform::Kits::Store::Product&, const Parameters&,
                                bool) override;
    void LogAdRevenuePaid(const std::string&, const std::string&, const std::string&, double,
                          const std::optional<Parameters>&) override;
    void LogRateAppEvent(bool) override;

private:
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter;
};

// Queues events (name and parameters, values kept with their types; a change watch every value)
// until Flush replays them, in order, into another sink as LogEvent(name, parameters) and empties
// the queue. A replayed call's error reaches the caller and the queue is kept whole.
// LogAdRevenuePaid is InvalidOperationException "This method should not be called on
// FlushAnalyticsService"; SetEnabled, purchases and the rating answer NotImplementedException.
class FlushAnalyticsService final : public IAnalyticsService {
public:
    using OutstandingEvent = std::pair<std::string, Parameters>;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int32_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  double parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string& parameterName,
        Platform::Rx::IObservable<std::int32_t>& values) override;
    void SetEnabled(const std::string& userId) override;
    void LogPurchaseSuccessEvent(const Platform::Kits::Store::Product&, const Parameters&,
                                 bool) override;
    void LogPurchaseFailedEvent(const Platform::Kits::Store::Product&, const Parameters&,
                                bool) override;
    void LogAdRevenuePaid(const std::string&, const std::string&, const std::string&, double,
                          const std::optional<Parameters>&) override;
    void LogRateAppEvent(bool) override;

    void Flush(IAnalyticsService& analyticsService);
    const std::vector<OutstandingEvent>& OutstandingEvents() const noexcept {
        return *outstandingEvents;
    }

private:
    std::shared_ptr<std::vector<OutstandingEvent>> outstandingEvents =
        std::make_shared<std::vector<OutstandingEvent>>();
};

// One information line in the engine log a call: "LogAnalyticsEvent: <name>", with
// ", <parameter>: <value>" for one parameter (and each value of a change watch), or
// ", attributes:[<key>: <value>, ...]" for a map; purchases, revenue and the rating answer have
// their own lines; SetEnabled writes nothing.
class LogAnalyticsService final : public IAnalyticsService {
public:
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int32_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  std::int64_t parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  double parameterValue) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;
    void LogEvent(const std::string& name, const Parameters& parameters) override;
    Platform::Rx::Disposable LogChangeEvents(
        const std::string& name, const std::string& parameterName,
        Platform::Rx::IObservable<std::int32_t>& values) override;
    void SetEnabled(const std::string&) override {}
    void LogPurchaseSuccessEvent(const Platform::Kits::Store::Product& product, const Parameters&,
                                 bool) override;
    void LogPurchaseFailedEvent(const Platform::Kits::Store::Product& product, const Parameters&,
                                bool) override;
    void LogAdRevenuePaid(const std::string& adNetwork, const std::string& adUnitId,
                          const std::string& currency, double revenue,
                          const std::optional<Parameters>& additionalParameters) override;
    void LogRateAppEvent(bool isSuccess) override;
};

}  // namespace Qor::Analytics
