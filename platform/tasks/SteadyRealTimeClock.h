#pragma once
#include "platform/tasks/IRealTimeClock.h"

namespace Qor::Platform::Tasks {

// Real time from the operating system's monotonic clock (std::chrono::steady_clock).
class SteadyRealTimeClock final : public IRealTimeClock {
public:
    double Seconds() const override;
};

}  // namespace Qor::Platform::Tasks
