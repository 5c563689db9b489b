#pragma once
#include <string>
#include <variant>

#include "platform/core/OrderedMap.h"

namespace Qor::Platform::Kits {

// The analytics sink: named events with one text parameter or with a map of parameters (texts
// or numbers, in the order they were put). Whatever backs it (a local JSON-lines file, a cloud
// service) decides when events leave the device. Main thread only.
class IAnalyticsService {
public:
    using Value = std::variant<std::string, double>;
    using Parameters = OrderedMap<std::string, Value>;

    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
    virtual void LogEvent(const std::string& name, const Parameters& parameters) = 0;

protected:
    IAnalyticsService() = default;
};

}  // namespace Qor::Platform::Kits
