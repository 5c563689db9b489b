#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Qor::Analytics {

// One named value of an analytics event.
using AnalyticsValue = std::variant<std::string, double, long long, bool>;
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The analytics sink. The bound sink refuses event and parameter names that hold a blank, "$",
// "/", "[", "]" or "-" with an ArgumentException, then forwards the event to each of its sinks.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void LogEvent(std::string_view name, std::string_view parameterName,
                          std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace Qor::Analytics
