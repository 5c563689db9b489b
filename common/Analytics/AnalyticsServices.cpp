/*
 * Turns one set of analytics calls into the forms that several sinks take. The composite checks
 * names and passes a call to its sinks in order; the cloud sink converts values and forwards them,
 * the crash sink keeps just the event name, the queueing sink stores events until they are
 * flushed, and the log sink writes text lines. A sink's exception is not caught here, so the order
 * of sinks in the composite decides who has already received a call when one throws. Change
 * watches capture shared pointers or plain copies instead of the sink itself, so a subscription
 * can outlive the sink that made it.
 */
#include "common/Analytics/AnalyticsServices.h"

#include <type_traits>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Analytics {

using Platform::Kits::Analytics::ICloudAnalytics;
using Platform::Kits::Store::Product;
using Platform::Rx::Disposable;
using Platform::Rx::IObservable;

// Searches for the first forbidden character, so "level_up" passes and "level-up" is refused for
// its hyphen. An empty name holds none and passes. The exception's argument is reported as "name"
// even when the refused text was a parameter name or a map key; the message carries the text
// itself.
void CheckEventName(const std::string& name) {
    if (name.find_first_of(CompositeAnalyticsService::IllegalEventNameCharacters) ==
        std::string::npos)
        return;
    throw Platform::ArgumentException(
        "Event name or parameter '" + name +
            "' contains illegal characters. Event names must not contain spaces, dollar signs, "
            "slashes, square brackets, or hyphens.",
        "name");
}

// --- composite ---

CompositeAnalyticsService::CompositeAnalyticsService(
    std::vector<std::shared_ptr<IAnalyticsService>> services)
    : services(std::move(services)) {
    // The qualification with this-> matters: a bare services here names the constructor's
    // argument, which has already been moved from, so the loop would not see the stored sinks. An
    // empty list is accepted; calls then still check names but forward to nobody.
    for (const auto& service : this->services)
        if (!service) throw Platform::ArgumentNullException("services");
}

void CompositeAnalyticsService::LogEvent(const std::string& name) {
    CheckEventName(name);
    // The check stands before the loop so that a refused name leaves the sinks untouched rather
    // than reaching some of them.
    for (const auto& service : services) service->LogEvent(name);
}

void CompositeAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                         std::int32_t parameterValue) {
    CheckEventName(name);
    CheckEventName(parameterName);
    // The argument's static type selects the matching overload in the sink, so a 32-bit integer
    // arrives as one and is not turned into a 64-bit integer or a double on the way.
    for (const auto& service : services) service->LogEvent(name, parameterName, parameterValue);
}

void CompositeAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                         std::int64_t parameterValue) {
    CheckEventName(name);
    CheckEventName(parameterName);
    for (const auto& service : services) service->LogEvent(name, parameterName, parameterValue);
}

void CompositeAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                         double parameterValue) {
    CheckEventName(name);
    CheckEventName(parameterName);
    for (const auto& service : services) service->LogEvent(name, parameterName, parameterValue);
}

void CompositeAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                         const std::string& parameterValue) {
    CheckEventName(name);
    CheckEventName(parameterName);
    for (const auto& service : services) service->LogEvent(name, parameterName, parameterValue);
}

void CompositeAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    CheckEventName(name);
    // The whole map is checked before the first sink is called. With keys "level" and "best
    // score", the second one throws and "level" is not sent anywhere either. Parameter values are
    // not checked.
    for (const auto& [key, value] : parameters) CheckEventName(key);
    for (const auto& service : services) service->LogEvent(name, parameters);
}

// Names are checked once here, when the watch is made, and not again for each value. The sinks
// subscribe separately to the same source, so each applies its own treatment of the values: the
// cloud sink may skip the first one while the log sink writes it.
Disposable CompositeAnalyticsService::LogChangeEvents(const std::string& name,
                                                      const std::string& parameterName,
                                                      IObservable<std::int32_t>& values) {
    CheckEventName(name);
    CheckEventName(parameterName);
    auto subscriptions = std::make_shared<Platform::Rx::CompositeDisposable>();
    for (const auto& service : services)
        subscriptions->Add(service->LogChangeEvents(name, parameterName, values));
    // The closure shares ownership of the group, which keeps the sinks' subscriptions reachable
    // after this method returns. Disposing the result disposes the group.
    return Disposable::Create([subscriptions] { subscriptions->Dispose(); });
}

void CompositeAnalyticsService::SetEnabled(const std::string& userId) {
    for (const auto& service : services) service->SetEnabled(userId);
}

// Product and attributes go through without the name check. The crash and queueing sinks throw
// from the purchase calls, so when one of them is in the list, sinks before it have logged the
// purchase and sinks after it have not.
void CompositeAnalyticsService::LogPurchaseSuccessEvent(const Product& product,
                                                        const Parameters& attributes,
                                                        bool isRestored) {
    for (const auto& service : services)
        service->LogPurchaseSuccessEvent(product, attributes, isRestored);
}

void CompositeAnalyticsService::LogPurchaseFailedEvent(const Product& product,
                                                       const Parameters& attributes,
                                                       bool isRestored) {
    for (const auto& service : services)
        service->LogPurchaseFailedEvent(product, attributes, isRestored);
}

// The keys of the additional parameters are not checked here, unlike those of LogEvent. The
// optional is passed on as it is, so a sink can still tell an absent map from an empty one.
void CompositeAnalyticsService::LogAdRevenuePaid(
    const std::string& adNetwork, const std::string& adUnitId, const std::string& currency,
    double revenue, const std::optional<Parameters>& additionalParameters) {
    for (const auto& service : services)
        service->LogAdRevenuePaid(adNetwork, adUnitId, currency, revenue, additionalParameters);
}

void CompositeAnalyticsService::LogRateAppEvent(bool isSuccess) {
    for (const auto& service : services) service->LogRateAppEvent(isSuccess);
}

// --- cloud ---

namespace {

// Maps a parameter value to one the cloud accepts. The lambda captures the whole variant as well
// as receiving the held value, because TextOf in the last branch is given the variant.
ICloudAnalytics::ParameterValue CloudValueOf(const AnalyticsValue& value) {
    return std::visit(
        [&](const auto& held) -> ICloudAnalytics::ParameterValue {
            using T = std::decay_t<decltype(held)>;
            // The branches must be chosen at compile time: the visitor is instantiated for every
            // alternative, and a cast of a string to an integer would not compile. A 32-bit 7
            // becomes a 64-bit 7 and a float 0.5 a double 0.5; both widenings keep the value
            // exactly. A kind added to the variant later falls through to its text.
            if constexpr (std::is_same_v<T, std::string>)
                return held;
            else if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t>)
                return static_cast<std::int64_t>(held);
            else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
                return static_cast<double>(held);
            else
                return IAnalyticsService::TextOf(value);
        },
        value);
}

}  // namespace

// The callback is stored without a null check because SetEnabled handles an empty one. The set of
// seen watches lives behind a shared pointer so that subscriptions can go on using it.
CloudAnalyticsService::CloudAnalyticsService(std::shared_ptr<ICloudAnalytics> analytics,
                                             std::function<bool()> canRequestAds)
    : analytics(Platform::NotNull(std::move(analytics), "analytics")),
      canRequestAds(std::move(canRequestAds)),
      changeListenerInitializations(std::make_shared<std::set<std::string>>()) {}

void CloudAnalyticsService::LogEvent(const std::string& name) { analytics->LogEvent(name, {}); }

void CloudAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     std::int32_t parameterValue) {
    // Single values skip CloudValueOf and convert directly to the cloud's parameter type in the
    // initializer.
    analytics->LogEvent(name, {{parameterName, parameterValue}});
}

void CloudAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     std::int64_t parameterValue) {
    analytics->LogEvent(name, {{parameterName, parameterValue}});
}

void CloudAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     double parameterValue) {
    analytics->LogEvent(name, {{parameterName, parameterValue}});
}

void CloudAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     const std::string& parameterValue) {
    analytics->LogEvent(name, {{parameterName, parameterValue}});
}

void CloudAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    std::vector<ICloudAnalytics::Parameter> cloud;
    cloud.reserve(parameters.Count());
    // Conversion finishes for the whole map before the event is sent, so an exception during
    // conversion sends nothing.
    for (const auto& [key, value] : parameters) cloud.push_back({key, CloudValueOf(value)});
    analytics->LogEvent(name, cloud);
}

// Subscribes with copies of the names and shared pointers to the cloud and the seen set, not with
// this. The caller's strings may therefore go away while the watch is running.
Disposable CloudAnalyticsService::LogChangeEvents(const std::string& name,
                                                  const std::string& parameterName,
                                                  IObservable<std::int32_t>& values) {
    std::shared_ptr<ICloudAnalytics> cloud = analytics;
    std::shared_ptr<std::set<std::string>> seen = changeListenerInitializations;
    return values.Subscribe([cloud, seen, name, parameterName](const std::int32_t& value) {
        // The insert succeeds just for a key not yet in the set, and that value is dropped. For a
        // new key, the values 5, 7, 7 give two events, both with 7: equal values are not filtered
        // here. The set is shared by the sink's watches and is not cleared on disposal, so
        // subscribing again with the same names reports from the first value on.
        if (seen->insert(name + parameterName).second) return;
        cloud->LogEvent(name, {{parameterName, value}});
    });
}

void CloudAnalyticsService::SetEnabled(const std::string& userId) {
    using Consent = ICloudAnalytics::ConsentType;
    using Status = ICloudAnalytics::ConsentStatus;
    // The user id is set before collection is switched on, so it is already in place if this call
    // is what starts collection.
    analytics->SetUserId(userId);
    analytics->SetAnalyticsCollectionEnabled(true);
    // Testing the function object first is what makes an empty callback count as "false"; calling
    // an empty std::function would throw std::bad_function_call.
    analytics->SetUserProperty(AllowPersonalizedAdsProperty,
                               canRequestAds && canRequestAds() ? "true" : "false");
    // The callback is asked a second time rather than reusing the earlier answer, so it should be
    // cheap and free of side effects.
    const Status status = canRequestAds && canRequestAds() ? Status::Granted : Status::Denied;
    // One answer drives all four settings, analytics storage included. When ads may not be
    // requested, that storage is denied too, although collection was enabled above.
    analytics->SetConsent({{Consent::AdPersonalization, status},
                           {Consent::AdStorage, status},
                           {Consent::AdUserData, status},
                           {Consent::AnalyticsStorage, status}});
}

// The attributes and the restored flag are ignored, so a restored purchase gives the same event as
// a new one.
void CloudAnalyticsService::LogPurchaseSuccessEvent(const Product& product, const Parameters&,
                                                    bool) {
    LogEvent("Purchase_Sucess", "product", product.LocalizedTitle);
}

void CloudAnalyticsService::LogPurchaseFailedEvent(const Product& product, const Parameters&,
                                                   bool) {
    LogEvent("Purchase_Error", "product", product.LocalizedTitle);
}

// Builds one map and sends it through the map overload, so additional values get the same type
// conversion as other events.
void CloudAnalyticsService::LogAdRevenuePaid(
    const std::string& adNetwork, const std::string& adUnitId, const std::string& currency,
    double revenue, const std::optional<Parameters>& additionalParameters) {
    Parameters parameters;
    parameters.Add("ad_source", adNetwork);
    parameters.Add("ad_unit_name", adUnitId);
    parameters.Add("currency", currency);
    parameters.Add("value", revenue);
    // The fixed keys are already present, so an additional "currency" collides and throws here,
    // before LogEvent is reached.
    if (additionalParameters)
        for (const auto& [key, value] : *additionalParameters) parameters.Add(key, value);
    LogEvent("ad_impression", parameters);
}

void CloudAnalyticsService::LogRateAppEvent(bool isSuccess) {
    LogEvent("Rate_App", "isSucess", std::string(isSuccess ? "True" : "False"));
}

// --- crash report ---

CrashReportAnalyticsService::CrashReportAnalyticsService(
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> crashReporter)
    : crashReporter(Platform::NotNull(std::move(crashReporter), "crashReporter")) {}

// The overloads below drop their parameters, so events that differ in nothing but a value leave
// identical entries in the crash log.
void CrashReportAnalyticsService::LogEvent(const std::string& name) { crashReporter->Log(name); }
void CrashReportAnalyticsService::LogEvent(const std::string& name, const std::string&,
                                           std::int32_t) {
    crashReporter->Log(name);
}
void CrashReportAnalyticsService::LogEvent(const std::string& name, const std::string&,
                                           std::int64_t) {
    crashReporter->Log(name);
}
void CrashReportAnalyticsService::LogEvent(const std::string& name, const std::string&, double) {
    crashReporter->Log(name);
}
void CrashReportAnalyticsService::LogEvent(const std::string& name, const std::string&,
                                           const std::string&) {
    crashReporter->Log(name);
}
void CrashReportAnalyticsService::LogEvent(const std::string& name, const Parameters&) {
    crashReporter->Log(name);
}

// The first value is logged too, unlike in the cloud sink: three values leave the event name three
// times.
Disposable CrashReportAnalyticsService::LogChangeEvents(const std::string& name, const std::string&,
                                                        IObservable<std::int32_t>& values) {
    std::shared_ptr<Platform::Kits::CrashReporting::ICrashReporter> reporter = crashReporter;
    return values.Subscribe([reporter, name](const std::int32_t&) { reporter->Log(name); });
}

// Passes on the user id and nothing more; crash reporting is not switched on or off here.
void CrashReportAnalyticsService::SetEnabled(const std::string& userId) {
    crashReporter->SetUserId(userId);
}
// Throws instead of ignoring the call, so a caller or composite that routes purchases here must
// expect the exception.
void CrashReportAnalyticsService::LogPurchaseSuccessEvent(const Product&, const Parameters&, bool) {
    throw Platform::NotImplementedException();
}
void CrashReportAnalyticsService::LogPurchaseFailedEvent(const Product&, const Parameters&, bool) {
    throw Platform::NotImplementedException();
}
void CrashReportAnalyticsService::LogAdRevenuePaid(const std::string&, const std::string&,
                                                   const std::string&, double,
                                                   const std::optional<Parameters>&) {
    throw Platform::NotImplementedException();
}
void CrashReportAnalyticsService::LogRateAppEvent(bool) {
    throw Platform::NotImplementedException();
}

// --- flush ---

void FlushAnalyticsService::LogEvent(const std::string& name) {
    // An event without parameters is stored with an empty map, so it is replayed through the map
    // overload and not the name-only one. Flushed into the log sink, "start" reads "start,
    // attributes:[]". Names are not checked when queued; a composite given to Flush checks them
    // then.
    outstandingEvents->emplace_back(name, Parameters{});
}

void FlushAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     std::int32_t parameterValue) {
    Parameters parameters;
    // The map stores the value under its own type, so a 32-bit integer is still one when it is
    // replayed.
    parameters.Add(parameterName, parameterValue);
    outstandingEvents->emplace_back(name, std::move(parameters));
}

void FlushAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     std::int64_t parameterValue) {
    Parameters parameters;
    parameters.Add(parameterName, parameterValue);
    outstandingEvents->emplace_back(name, std::move(parameters));
}

void FlushAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     double parameterValue) {
    Parameters parameters;
    parameters.Add(parameterName, parameterValue);
    outstandingEvents->emplace_back(name, std::move(parameters));
}

void FlushAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                     const std::string& parameterValue) {
    Parameters parameters;
    parameters.Add(parameterName, parameterValue);
    outstandingEvents->emplace_back(name, std::move(parameters));
}

void FlushAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    outstandingEvents->emplace_back(name, parameters);
}

// The closure shares the queue, so values keep being appended while the subscription lasts, before
// and after a Flush.
Disposable FlushAnalyticsService::LogChangeEvents(const std::string& name,
                                                  const std::string& parameterName,
                                                  IObservable<std::int32_t>& values) {
    std::shared_ptr<std::vector<OutstandingEvent>> queue = outstandingEvents;
    return values.Subscribe([queue, name, parameterName](const std::int32_t& value) {
        Parameters parameters;
        parameters.Add(parameterName, value);
        // Appends behind whatever is already queued, so watched values and direct events are
        // replayed in the order they arrived.
        queue->emplace_back(name, std::move(parameters));
    });
}

void FlushAnalyticsService::SetEnabled(const std::string&) {
    throw Platform::NotImplementedException();
}
void FlushAnalyticsService::LogPurchaseSuccessEvent(const Product&, const Parameters&, bool) {
    throw Platform::NotImplementedException();
}
void FlushAnalyticsService::LogPurchaseFailedEvent(const Product&, const Parameters&, bool) {
    throw Platform::NotImplementedException();
}
// Fails at once, since the queue holds just names with parameter maps and Flush replays nothing
// but LogEvent.
void FlushAnalyticsService::LogAdRevenuePaid(const std::string&, const std::string&,
                                             const std::string&, double,
                                             const std::optional<Parameters>&) {
    throw Platform::InvalidOperationException(
        "This method should not be called on FlushAnalyticsService");
}
void FlushAnalyticsService::LogRateAppEvent(bool) { throw Platform::NotImplementedException(); }

// The target must not add to this queue during the loop, directly or through another sink, because
// growing the vector invalidates the iteration.
void FlushAnalyticsService::Flush(IAnalyticsService& analyticsService) {
    for (const auto& [name, parameters] : *outstandingEvents)
        analyticsService.LogEvent(name, parameters);
    // Reached just when every replay succeeded. If the second of three events throws, all three
    // stay queued and the first is sent again by the next Flush. The vector is emptied in place
    // because running watches share it; putting a new vector in its place would leave them writing
    // to the old one.
    outstandingEvents->clear();
}

// --- engine log ---

namespace {

void Line(const std::string& text) { Platform::Log::Information("LogAnalyticsEvent: " + text); }

// Adds the separator after every entry, the last included, so two entries read "a: 1, b: 2, " and
// an empty map gives an empty string.
std::string ListOf(const AnalyticsParameters& parameters) {
    std::string text;
    for (const auto& [key, value] : parameters)
        text += key + ": " + IAnalyticsService::TextOf(value) + ", ";
    return text;
}

}  // namespace

void LogAnalyticsService::LogEvent(const std::string& name) { Line(name); }
void LogAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                   std::int32_t parameterValue) {
    Line(name + ", " + parameterName + ": " + TextOf(parameterValue));
}
void LogAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                   std::int64_t parameterValue) {
    Line(name + ", " + parameterName + ": " + TextOf(parameterValue));
}
void LogAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                   double parameterValue) {
    Line(name + ", " + parameterName + ": " + TextOf(parameterValue));
}
void LogAnalyticsService::LogEvent(const std::string& name, const std::string& parameterName,
                                   const std::string& parameterValue) {
    // The value is already text and is appended as it is, without TextOf.
    Line(name + ", " + parameterName + ": " + parameterValue);
}
void LogAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    Line(name + ", attributes:[" + ListOf(parameters) + "]");
}

// Writes a line for every value, the first included. The closure needs no pointer to the sink
// because Line is a free function and TextOf is static.
Disposable LogAnalyticsService::LogChangeEvents(const std::string& name,
                                                const std::string& parameterName,
                                                IObservable<std::int32_t>& values) {
    return values.Subscribe([name, parameterName](const std::int32_t& value) {
        Line(name + ", " + parameterName + ": " + TextOf(value));
    });
}

// Identifies the product by its store id, where the cloud sink sends the localized title, so the
// two records of one purchase carry different texts.
void LogAnalyticsService::LogPurchaseSuccessEvent(const Product& product, const Parameters&, bool) {
    Line("Purchase_Success, product: " + product.Id);
}
void LogAnalyticsService::LogPurchaseFailedEvent(const Product& product, const Parameters&, bool) {
    Line("Purchase_Error, product: " + product.Id);
}
void LogAnalyticsService::LogAdRevenuePaid(const std::string& adNetwork,
                                           const std::string& adUnitId, const std::string& currency,
                                           double revenue,
                                           const std::optional<Parameters>& additionalParameters) {
    std::string text = "Ad_Revenue_Paid, adNetwork: " + adNetwork + ", adUnitId: " + adUnitId +
                       ", currency: " + currency + ", revenue: " + TextOf(revenue);
    // An absent map adds nothing to the line, while a present but empty one adds ",
    // additionalParameters:[]".
    if (additionalParameters)
        text += ", additionalParameters:[" + ListOf(*additionalParameters) + "]";
    Line(text);
}
void LogAnalyticsService::LogRateAppEvent(bool isSuccess) {
    // The std::string wrapper is needed because two C string pointers cannot be joined with +.
    Line(std::string("Rate_App, isSuccess: ") + (isSuccess ? "True" : "False"));
}

}  // namespace Qor::Analytics
