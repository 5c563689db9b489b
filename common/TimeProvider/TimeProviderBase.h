#pragma once
#include "common/TimeProvider/ITimeProvider.h"

namespace Qor::TimeProviders {

// The day and midnight rules of every time provider, over its GetNow().
class TimeProviderBase : public ITimeProvider {
public:
    Platform::DateTimeOffset GetNowUTC() const override;
    Platform::TimeSpan GetTimeUntilMidnight() const override;
    Platform::TimeSpan GetTimeUntilMidnightUTC() const override;
    Platform::Tasks::Task<void> WaitUntilNextDay(
        Platform::Tasks::CancellationToken token) const override;
    bool IsToday(Platform::DateTimeOffset date) const override;
    bool IsOtherDayInFuture(Platform::DateTimeOffset date) const override;
    bool IsOtherDayInPast(Platform::DateTimeOffset date) const override;
};

}  // namespace Qor::TimeProviders
