/*
 * Derives UTC time, time to midnight and day comparisons from the GetNow that a subclass supplies.
 */
#include "common/TimeProvider/TimeProviderBase.h"

#include "platform/tasks/Waits.h"

namespace Qor::TimeProviders {

using Platform::DateTimeOffset;
using Platform::TimeSpan;

DateTimeOffset TimeProviderBase::GetNowUTC() const { return GetNow().ToUniversalTime(); }

TimeSpan TimeProviderBase::GetTimeUntilMidnight() const {
    const DateTimeOffset now = GetNow();
    // Tomorrow's date as written at now's offset, read at 00:00 as local time with the local
    // offset of that moment.
    const DateTimeOffset tomorrow = now.Add(TimeSpan::FromDays(1)).Date();
    // Looking up the offset anew matters on a day when clocks change. At 01:00, with clocks going
    // forward an hour at 02:00, the result is 22 hours, not 23.
    const DateTimeOffset midnight = DateTimeOffset::FromLocalTicks(tomorrow.Ticks());
    return midnight - now;
}

TimeSpan TimeProviderBase::GetTimeUntilMidnightUTC() const {
    const DateTimeOffset now = GetNowUTC();
    const DateTimeOffset midnight = now.Add(TimeSpan::FromDays(1)).Date();
    return midnight - now;
}

Platform::Tasks::Task<void> TimeProviderBase::WaitUntilNextDay(
    Platform::Tasks::CancellationToken token) const {
    return Platform::Tasks::Delay(GetTimeUntilMidnight().TotalSeconds(),
                                  Platform::Tasks::DelayTiming::Scaled, std::move(token));
}

bool TimeProviderBase::IsToday(DateTimeOffset date) const {
    // Ticks compare the dates as written, leaving offsets out: 23:30 on 1 May at offset 0 is today
    // while the local date is 1 May, even if that instant is already 2 May locally.
    return date.Date().Ticks() == GetNow().Date().Ticks();
}

// A later hour of today gives false both here and in IsOtherDayInPast.
bool TimeProviderBase::IsOtherDayInFuture(DateTimeOffset date) const {
    return !IsToday(date) && date > GetNow();
}

bool TimeProviderBase::IsOtherDayInPast(DateTimeOffset date) const {
    return !IsToday(date) && date < GetNow();
}

}  // namespace Qor::TimeProviders
