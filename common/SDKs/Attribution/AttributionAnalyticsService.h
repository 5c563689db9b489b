#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/SDKs/Attribution/AttributionController.h"
#include "platform/kits/Analytics/IAnalyticsService.h"

namespace Qor::SDKs::Attribution {

// An analytics sink over the attribution controller. SetEnabled sets the attribution user id and
// sends a successful login; events go out as the controller's generic events (one parameter as a
// one-entry map, kept with its type); a change watch swallows the first value of each name and
// parameter pair for the life of the sink and reports every later one; purchases and the rating
// answer go to their reports, a failed purchase with the text of its "reason" attribute (which
// must be there: KeyNotFoundException otherwise). Revenue with additional parameters is
// InvalidOperationException "Attribution does not support additional parameters for Ad Revenue
// Paid event." and nothing is sent.
class AttributionAnalyticsService final : public Platform::Kits::IAnalyticsService {
public:
    // A null controller is an ArgumentNullException.
    explicit AttributionAnalyticsService(
        std::shared_ptr<AttributionController> attributionController);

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
    void SendOne(const std::string& name, const std::string& parameterName, Value value);

    std::shared_ptr<AttributionController> attributionController;
    std::shared_ptr<std::set<std::string>> changeListenerInitializations =
        std::make_shared<std::set<std::string>>();
};

}  // namespace Qor::SDKs::Attribution
