#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/serialization/Record.h"

namespace Qor::LiveOpsEvents {

// The schedule of one locally configured event. The first window runs from StartTime up to
// EndTime; with RestartWhenOver every later window has the same length and window k (0, 1, 2 ...)
// starts at StartTime + k x cycle length, the cycle length being (EndTime - StartTime) +
// RestartWaitTime. Timestamps are whole seconds since the Unix epoch, UTC.
struct LiveOpsEventLocalConfig {
    std::string Id;
    std::int64_t startTimeTimestampUTCSeconds = 0;
    std::int64_t endTimeTimestampUTCSeconds = 0;
    bool RestartWhenOver = false;
    std::int64_t restartWaitTimeSeconds = 0;

    // The timestamps as date-times at offset zero. A timestamp outside the date-time range
    // (years 1 to 9999) is an ArgumentOutOfRangeException.
    Platform::DateTimeOffset StartTime() const;
    Platform::DateTimeOffset EndTime() const;
    // The wait; an ArgumentOutOfRangeException past the duration's range.
    Platform::TimeSpan RestartWaitTime() const;

    // Why the schedule cannot run, or nothing when it can: a timestamp outside the date-time
    // range, an end before the start, or (with RestartWhenOver) a cycle length of zero or less
    // or one past the duration's range.
    std::optional<std::string> FindScheduleError() const;

    friend bool operator==(const LiveOpsEventLocalConfig&,
                           const LiveOpsEventLocalConfig&) = default;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(LiveOpsEventLocalConfig, Id),
            QOR_MEMBER(LiveOpsEventLocalConfig, startTimeTimestampUTCSeconds),
            QOR_MEMBER(LiveOpsEventLocalConfig, endTimeTimestampUTCSeconds),
            QOR_MEMBER(LiveOpsEventLocalConfig, RestartWhenOver),
            QOR_MEMBER(LiveOpsEventLocalConfig, restartWaitTimeSeconds));
    }
};

}  // namespace Qor::LiveOpsEvents
