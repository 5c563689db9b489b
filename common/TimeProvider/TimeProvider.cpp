/*
 * Supplies the current time by shifting a replaceable clock's reading.
 */
#include "common/TimeProvider/TimeProvider.h"

#include <utility>

namespace Qor::TimeProviders {

using Platform::DateTimeOffset;
using Platform::TimeSpan;

// An empty clock function is replaced by DateTimeOffset::Now, so GetNow can call clock without
// testing it.
TimeProvider::TimeProvider(float serverTimeOffsetInSeconds, Clock clock)
    : serverTimeOffset(TimeSpan::FromSeconds(static_cast<double>(serverTimeOffsetInSeconds))),
      clock(clock ? std::move(clock) : Clock(&DateTimeOffset::Now)) {}

DateTimeOffset TimeProvider::GetNow() const {
    return clock().ToLocalTime().Add(debugSystemTimeOffset).Add(serverTimeOffset);
}

void TimeProvider::DebugSetSystemTimeOffset(TimeSpan) {}

}  // namespace Qor::TimeProviders
