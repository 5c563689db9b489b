#pragma once
#include <string>

#include "platform/core/TimeSpan.h"

namespace Qor::Extensions {

// Texts of durations. The components are the whole days, the hour within the day, the minute
// within the hour and the second within the minute, fractions cut off, written without leading
// zeros.
class TimeSpanExtensions final {
public:
    TimeSpanExtensions() = delete;

    // A short text by magnitude: at least a day "1d 6h", else at least an hour "1h 30m", else at
    // least a minute "2m 5s", else "59s". Below zero there is no time left to show: every
    // negative duration gives "0s", as FormatLong gives "0 seconds".
    static std::string Format(Platform::TimeSpan timeSpan);

    // Words for the largest unit only: "2 days", "1 day", "3 hours", "1 hour", "5 minutes",
    // "1 minute", "45 seconds", "1 second", otherwise (under a second, and every negative
    // duration) "0 seconds".
    static std::string FormatLong(Platform::TimeSpan timeSpan);
};

}  // namespace Qor::Extensions
