/*
 * Converts a schedule's raw seconds into date-times and durations, and decides whether the
 * schedule can run at all. FindScheduleError works on the raw numbers and reports a problem as
 * text, while the conversions throw, so it is the check to make before calling them.
 */
#include "common/LiveOpsEvents/LiveOpsEventLocalConfig.h"

#include <limits>

#include "platform/core/Format.h"

namespace Qor::LiveOpsEvents {

using Platform::DateTimeOffset;
using Platform::TimeSpan;

namespace {

// The first and last whole seconds of the date-time range, years 1 to 9999; InDateRange accepts
// both.
constexpr std::int64_t MinUnixSeconds = -62'135'596'800;
constexpr std::int64_t MaxUnixSeconds = 253'402'300'799;

bool InDateRange(std::int64_t seconds) {
    return seconds >= MinUnixSeconds && seconds <= MaxUnixSeconds;
}

}  // namespace

DateTimeOffset LiveOpsEventLocalConfig::StartTime() const {
    return DateTimeOffset::FromUnixTimeSeconds(startTimeTimestampUTCSeconds);
}

DateTimeOffset LiveOpsEventLocalConfig::EndTime() const {
    return DateTimeOffset::FromUnixTimeSeconds(endTimeTimestampUTCSeconds);
}

TimeSpan LiveOpsEventLocalConfig::RestartWaitTime() const {
    std::int64_t ticks = 0;
    // The checked multiplication matters because plain signed overflow is undefined behaviour. A
    // negative wait is converted like any other.
    if (__builtin_mul_overflow(restartWaitTimeSeconds, TimeSpan::TicksPerSecond, &ticks))
        throw Platform::ArgumentOutOfRangeException("restartWaitTimeSeconds",
                                                    "The restart wait is too long for a duration.");
    return TimeSpan::FromTicks(ticks);
}

// The order of the checks matters: the range check makes the later subtraction safe from overflow,
// and the end check makes the window's length zero or more.
std::optional<std::string> LiveOpsEventLocalConfig::FindScheduleError() const {
    if (!InDateRange(startTimeTimestampUTCSeconds) || !InDateRange(endTimeTimestampUTCSeconds))
        return Platform::Format(Platform::Culture::Invariant(),
                                "a timestamp is outside the date range (start {0}, end {1})",
                                startTimeTimestampUTCSeconds, endTimeTimestampUTCSeconds);
    // Equal timestamps pass and give a window of zero length.
    if (endTimeTimestampUTCSeconds < startTimeTimestampUTCSeconds)
        return Platform::Format(Platform::Culture::Invariant(),
                                "its end ({0}) is before its start ({1})",
                                endTimeTimestampUTCSeconds, startTimeTimestampUTCSeconds);
    // Without restarts the wait is never looked at, so no value of it can make the schedule fail.
    if (!RestartWhenOver) return std::nullopt;
    // Both timestamps are in the date range, so the window's length cannot overflow.
    const std::int64_t windowSeconds = endTimeTimestampUTCSeconds - startTimeTimestampUTCSeconds;
    std::int64_t cycleSeconds = 0;
    std::int64_t cycleTicks = 0;
    std::int64_t waitTicks = 0;
    // The life cycle converts the wait to ticks on its own and then adds the window, so the wait
    // and the whole cycle must both fit. The sum is checked first, since the second product uses
    // it.
    if (__builtin_add_overflow(windowSeconds, restartWaitTimeSeconds, &cycleSeconds) ||
        __builtin_mul_overflow(cycleSeconds, TimeSpan::TicksPerSecond, &cycleTicks) ||
        __builtin_mul_overflow(restartWaitTimeSeconds, TimeSpan::TicksPerSecond, &waitTicks))
        return Platform::Format(Platform::Culture::Invariant(),
                                "its restart cycle is too long (wait {0} s)",
                                restartWaitTimeSeconds);
    // A cycle of zero would bring the restart loop back to the same window each time, and a
    // negative one would move it backwards. A window of 0 with a wait of 0 is refused, while a
    // wait of 60 gives a valid cycle of 60 seconds.
    if (cycleSeconds <= 0)
        return Platform::Format(Platform::Culture::Invariant(),
                                "its restart cycle of {0} s is not above zero", cycleSeconds);
    return std::nullopt;
}

}  // namespace Qor::LiveOpsEvents
