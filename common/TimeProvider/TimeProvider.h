#pragma once
#include <functional>

#include "common/TimeProvider/TimeProviderBase.h"

namespace Qor::TimeProviders {

// The device's clock shifted by a server offset (and a debug offset that stays zero): GetNow is
// the clock's local time plus both offsets, written at the local offset of the moment read.
//
// The clock is DateTimeOffset::Now unless another is given (tests give a fixed one).
class TimeProvider final : public TimeProviderBase {
public:
    using Clock = std::function<Platform::DateTimeOffset()>;

    explicit TimeProvider(float serverTimeOffsetInSeconds, Clock clock = {});

    Platform::DateTimeOffset GetNow() const override;

    Platform::TimeSpan ServerTimeOffset() const noexcept { return serverTimeOffset; }
    Platform::TimeSpan DebugSystemTimeOffset() const noexcept { return debugSystemTimeOffset; }
    // The debug menu's hook; it has no effect (the debug offset stays zero).
    void DebugSetSystemTimeOffset(Platform::TimeSpan offset);

private:
    Platform::TimeSpan serverTimeOffset;
    Platform::TimeSpan debugSystemTimeOffset;
    Clock clock;
};

}  // namespace Qor::TimeProviders
