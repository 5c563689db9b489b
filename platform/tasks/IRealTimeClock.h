#pragma once

namespace Qor::Platform::Tasks {

// A monotonic source of real time in seconds from an arbitrary origin. The frame loop reads it
// for real time since start-up and for real-time delays; tests inject a manual clock so that real
// time is as deterministic as the frames' deltas.
class IRealTimeClock {
public:
    virtual ~IRealTimeClock() = default;
    virtual double Seconds() const = 0;
};

}  // namespace Qor::Platform::Tasks
