/*
 * Turns a duration into display text by testing the units from the largest down, so the first
 * match decides. Format pairs that unit with the next smaller one, while FormatLong names it
 * alone.
 */
#include "common/Extensions/TimeSpanExtensions.h"

#include "platform/core/Format.h"

namespace Qor::Extensions {

using Platform::TimeSpan;

std::string TimeSpanExtensions::Format(TimeSpan timeSpan) {
    const std::int64_t ticks = timeSpan.Ticks();
    // Tested first, since a negative duration would otherwise fall through to the seconds branch.
    if (ticks < 0) return "0s";
    if (ticks >= TimeSpan::TicksPerDay)
        return Platform::Format("{0}d {1}h", timeSpan.Days(), timeSpan.Hours());
    if (ticks >= TimeSpan::TicksPerHour)
        return Platform::Format("{0}h {1}m", timeSpan.Hours(), timeSpan.Minutes());
    if (ticks >= TimeSpan::TicksPerMinute)
        return Platform::Format("{0}m {1}s", timeSpan.Minutes(), timeSpan.Seconds());
    return Platform::Format("{0}s", timeSpan.Seconds());
}

std::string TimeSpanExtensions::FormatLong(TimeSpan timeSpan) {
    const std::int64_t ticks = timeSpan.Ticks();
    // By the time a unit is tested the larger ones are ruled out, so 47 hours gives "1 day" and 90
    // minutes "1 hour".
    if (timeSpan.Days() >= 2) return Platform::Format("{0} days", timeSpan.Days());
    if (timeSpan.Days() == 1) return "1 day";
    if (timeSpan.Hours() >= 2) return Platform::Format("{0} hours", timeSpan.Hours());
    if (timeSpan.Hours() == 1) return "1 hour";
    if (ticks >= TimeSpan::TicksPerMinute && timeSpan.Minutes() >= 2)
        return Platform::Format("{0} minutes", timeSpan.Minutes());
    if (timeSpan.Minutes() == 1) return "1 minute";
    if (ticks >= TimeSpan::TicksPerSecond && timeSpan.Seconds() >= 2)
        return Platform::Format("{0} seconds", timeSpan.Seconds());
    if (timeSpan.Seconds() == 1) return "1 second";
    return "0 seconds";
}

}  // namespace Qor::Extensions
