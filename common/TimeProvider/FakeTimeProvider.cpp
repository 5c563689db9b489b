/*
 * Builds the starting instant from clock-face ticks made at offset zero and reread as local time.
 */
#include "common/TimeProvider/FakeTimeProvider.h"

namespace Qor::TimeProviders {

FakeTimeProvider::FakeTimeProvider()
    : fakeNowDate(Platform::DateTimeOffset::FromLocalTicks(
          Platform::DateTimeOffset(2023, 1, 1, 12, 0, 0, Platform::TimeSpan::Zero).Ticks())) {}

}  // namespace Qor::TimeProviders
