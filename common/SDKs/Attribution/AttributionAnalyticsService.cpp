/*
 * Adapts the analytics interface to the attribution controller, which does all the sending.
 * Single-parameter events pass through one helper that wraps the value in a map, while purchases,
 * ad revenue and rating answers each go to a dedicated controller call. The only state kept here
 * besides the controller is the set of watches that have already seen a value, and the watch
 * callbacks share it.
 */
#include "common/SDKs/Attribution/AttributionAnalyticsService.h"

#include "platform/core/Exceptions.h"

namespace Qor::SDKs::Attribution {

using Platform::Kits::Store::Product;

// The null check here lets every other method use the controller without testing it.
AttributionAnalyticsService::AttributionAnalyticsService(
    std::shared_ptr<AttributionController> attributionController)
    : attributionController(
          Platform::NotNull(std::move(attributionController), "attributionController")) {}

// The typed overloads convert their argument to Value at the call, so an int32 and a double stay
// distinct in the map.
void AttributionAnalyticsService::SendOne(const std::string& name, const std::string& parameterName,
                                          Value value) {
    Parameters parameters;
    parameters.Add(parameterName, std::move(value));
    attributionController->SendGenericEvent(name, parameters);
}

void AttributionAnalyticsService::LogEvent(const std::string& name) {
    // Passes an absent map, not an empty one.
    attributionController->SendGenericEvent(name, std::nullopt);
}
void AttributionAnalyticsService::LogEvent(const std::string& name,
                                           const std::string& parameterName,
                                           std::int32_t parameterValue) {
    SendOne(name, parameterName, parameterValue);
}
void AttributionAnalyticsService::LogEvent(const std::string& name,
                                           const std::string& parameterName,
                                           std::int64_t parameterValue) {
    SendOne(name, parameterName, parameterValue);
}
void AttributionAnalyticsService::LogEvent(const std::string& name,
                                           const std::string& parameterName,
                                           double parameterValue) {
    SendOne(name, parameterName, parameterValue);
}
void AttributionAnalyticsService::LogEvent(const std::string& name,
                                           const std::string& parameterName,
                                           const std::string& parameterValue) {
    SendOne(name, parameterName, parameterValue);
}
void AttributionAnalyticsService::LogEvent(const std::string& name, const Parameters& parameters) {
    attributionController->SendGenericEvent(name, parameters);
}

Platform::Rx::Disposable AttributionAnalyticsService::LogChangeEvents(
    const std::string& name, const std::string& parameterName,
    Platform::Rx::IObservable<std::int32_t>& values) {
    // The callback holds its own references to the controller and the set, and copies of both
    // texts, so it never touches this object and can outlive it.
    std::shared_ptr<AttributionController> controller = attributionController;
    std::shared_ptr<std::set<std::string>> seen = changeListenerInitializations;
    return values.Subscribe([controller, seen, name, parameterName](const std::int32_t& value) {
        // insert reports true only for a new key. With values 5, 5, 7 on a fresh key, the first 5
        // is just recorded, then 5 and 7 are sent. A later watch with the same key sends its first
        // value too.
        if (seen->insert(name + parameterName).second) return;
        Parameters parameters;
        parameters.Add(parameterName, value);
        controller->SendGenericEvent(name, parameters);
    });
}

void AttributionAnalyticsService::SetEnabled(const std::string& userId) {
    // The user id is set first, so it is in place when the login event goes out.
    attributionController->SetAttributionUserId(userId);
    attributionController->SendLoginEvent(true);
}

void AttributionAnalyticsService::LogPurchaseSuccessEvent(const Product& product,
                                                          const Parameters& attributes,
                                                          bool isRestored) {
    attributionController->SendPurchaseEvent(product, attributes, isRestored);
}

void AttributionAnalyticsService::LogPurchaseFailedEvent(const Product& product,
                                                         const Parameters& attributes, bool) {
    // The reason is looked up before the controller is called, so a missing one throws with
    // nothing sent.
    attributionController->SendPurchaseFailedEvent(product, TextOf(attributes.At("reason")));
}

void AttributionAnalyticsService::LogAdRevenuePaid(
    const std::string& adNetwork, const std::string& adUnitId, const std::string& currency,
    double revenue, const std::optional<Parameters>& additionalParameters) {
    // Tests presence, not content: an empty map throws as well.
    if (additionalParameters)
        throw Platform::InvalidOperationException(
            "Attribution does not support additional parameters for Ad Revenue Paid event.");
    // The ad unit comes last here but second in this method's own parameters; both are strings, so
    // the compiler would not catch a swap.
    attributionController->SendAdRevenueEvent(adNetwork, currency, revenue, adUnitId);
}

void AttributionAnalyticsService::LogRateAppEvent(bool isSuccess) {
    attributionController->SendRateAppEvent(isSuccess);
}

}  // namespace Qor::SDKs::Attribution
