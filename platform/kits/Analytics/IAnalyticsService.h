#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/OrderedMap.h"
#include "platform/kits/Store/Store.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IObservable.h"

namespace Qor::Platform::Kits {

// The analytics sink every feature reports its events through: named events alone, with one
// parameter or with a map of parameters (kept with their types, in the order they were put),
// the changes of an observed number, the player's user id, purchases, advertisement revenue and
// the rating prompt's answer. Whatever backs it (a local JSON-lines file, a cloud service, the
// attribution kit) decides when events leave the device. Main thread only.
class IAnalyticsService {
public:
    // A parameter's value. A sink that cannot keep a kind as it is sends its text.
    using Value =
        std::variant<std::string, double, std::int64_t, std::int32_t, float, bool, DateTimeOffset>;
    using Parameters = OrderedMap<std::string, Value>;

    virtual ~IAnalyticsService() = default;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          std::int32_t parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          std::int64_t parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          double parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;
    // Reports the values `values` delivers as events named `name` with `parameterName`, until
    // the subscription returned is disposed.
    virtual Rx::Disposable LogChangeEvents(const std::string& name,
                                           const std::string& parameterName,
                                           Rx::IObservable<std::int32_t>& values) = 0;
    // Turns the sink on for the player's user id.
    virtual void SetEnabled(const std::string& userId) = 0;
    virtual void LogPurchaseSuccessEvent(const Store::Product& product,
                                         const Parameters& attributes, bool isRestored) = 0;
    virtual void LogPurchaseFailedEvent(const Store::Product& product, const Parameters& attributes,
                                        bool isRestored) = 0;
    virtual void LogAdRevenuePaid(const std::string& adNetwork, const std::string& adUnitId,
                                  const std::string& currency, double revenue,
                                  const std::optional<Parameters>& additionalParameters) = 0;
    virtual void LogRateAppEvent(bool isSuccess) = 0;

    // The value's text: a text as it is, numbers in the invariant culture ("1.5"), "True" or
    // "False", a date in its round-trip form.
    static std::string TextOf(const Value& value);

protected:
    IAnalyticsService() = default;
};

// A sink that drops everything: the base of sinks and test doubles that care about a few calls.
class NullAnalyticsService : public IAnalyticsService {
public:
    using IAnalyticsService::LogEvent;
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::string&, std::int32_t) override {}
    void LogEvent(const std::string&, const std::string&, std::int64_t) override {}
    void LogEvent(const std::string&, const std::string&, double) override {}
    void LogEvent(const std::string&, const std::string&, const std::string&) override {}
    void LogEvent(const std::string&, const Parameters&) override {}
    Rx::Disposable LogChangeEvents(const std::string&, const std::string&,
                                   Rx::IObservable<std::int32_t>&) override {
        return {};
    }
    void SetEnabled(const std::string&) override {}
    void LogPurchaseSuccessEvent(const Store::Product&, const Parameters&, bool) override {}
    void LogPurchaseFailedEvent(const Store::Product&, const Parameters&, bool) override {}
    void LogAdRevenuePaid(const std::string&, const std::string&, const std::string&, double,
                          const std::optional<Parameters>&) override {}
    void LogRateAppEvent(bool) override {}
};

}  // namespace Qor::Platform::Kits
