#pragma once
#include "common/Initalizables/Object.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::TimeProviders {

// The wall clock as every feature reads it. "Now" is written at the device's local offset; the
// UTC forms at offset 0. Calendar days are those of the device's time zone (the system time zone
// as the C library has loaded it).
class ITimeProvider : public virtual Object {
public:
    // The current time at the local offset.
    virtual Platform::DateTimeOffset GetNow() const = 0;
    // The same instant at offset 0.
    virtual Platform::DateTimeOffset GetNowUTC() const = 0;
    // The real time left until the next local midnight: across a daylight-saving change it
    // differs from the clock-face difference.
    virtual Platform::TimeSpan GetTimeUntilMidnight() const = 0;
    virtual Platform::TimeSpan GetTimeUntilMidnightUTC() const = 0;
    // Waits GetTimeUntilMidnight(), measured once at the call, in the frame loop's scaled game
    // time (counted at the Update point; a time scale below 1 or a paused loop ends it later than
    // the wall-clock midnight). Cancelling the token ends it with OperationCanceledException.
    virtual Platform::Tasks::Task<void> WaitUntilNextDay(
        Platform::Tasks::CancellationToken token) const = 0;
    // Whether the calendar date of `date`, as written at its own offset, is today's local date
    // (a timestamp at offset 0 is compared by its UTC date).
    virtual bool IsToday(Platform::DateTimeOffset date) const = 0;
    // Not today, and a later instant than now.
    virtual bool IsOtherDayInFuture(Platform::DateTimeOffset date) const = 0;
    // Not today, and an earlier instant than now.
    virtual bool IsOtherDayInPast(Platform::DateTimeOffset date) const = 0;
};

}  // namespace Qor::TimeProviders
