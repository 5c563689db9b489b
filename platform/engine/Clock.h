#pragma once
#include <cstdint>

#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Engine {

// The engine's clocks, read through its frame loop (a view: copies read the same loop).
//   DeltaTime             this frame's scaled delta (delta x time scale), seconds
//   UnscaledDeltaTime     this frame's delta as the driver gave it
//   Time, UnscaledTime    the sums of those since the first frame
//   RealTimeSinceStartup  real time since the engine started; runs on at time scale 0 and
//                         between frames
//   FrameCount            1 during the first frame, 0 before it
// A new time scale applies from the next frame. Scaled waits and delays (platform/tasks) count
// the same clocks.
class Clock {
public:
    explicit Clock(Tasks::FrameLoop& loop) noexcept : loop(&loop) {}

    float DeltaTime() const noexcept { return loop->DeltaTime(); }
    float UnscaledDeltaTime() const noexcept { return loop->UnscaledDeltaTime(); }
    double Time() const noexcept { return loop->Time(); }
    double UnscaledTime() const noexcept { return loop->UnscaledTime(); }
    double RealTimeSinceStartup() const { return loop->RealTimeSinceStartup(); }
    std::int64_t FrameCount() const noexcept { return loop->FrameCount(); }
    float TimeScale() const noexcept { return loop->TimeScale(); }
    // ArgumentOutOfRangeException for a negative or non-finite scale.
    void SetTimeScale(float scale) const { loop->SetTimeScale(scale); }

private:
    Tasks::FrameLoop* loop;
};

}  // namespace Qor::Platform::Engine
