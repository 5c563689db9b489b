#pragma once
#include "platform/core/Exceptions.h"
#include "platform/tasks/IRealTimeClock.h"

namespace Qor::Platform::Tasks {

// A real-time clock that moves only when told to, for tests and deterministic headless runs.
// Starts at 0. Main thread only.
class ManualRealTimeClock final : public IRealTimeClock {
public:
    double Seconds() const override { return seconds; }

    // Moves the clock forward; a negative or non-finite step is an ArgumentOutOfRangeException
    // (real time never runs backwards).
    void Advance(double step) {
        if (!(step >= 0) || step > 1e300) throw ArgumentOutOfRangeException("step");
        seconds += step;
    }

private:
    double seconds = 0;
};

}  // namespace Qor::Platform::Tasks
