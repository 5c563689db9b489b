#pragma once
#include <cstdint>

#include "platform/rx/FrameTick.h"
#include "platform/rx/IFrameTickSource.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/FramePhase.h"

namespace Qor::Platform::Engine {

// Where an object that is not an engine object gets its frames and its game clock: the per-phase
// tick streams and the clock readings of one frame loop. The engine's handle is one
// (Engine::Handle()); the start-up binds it in the container, and domain objects take it through
// their constructors instead of reaching for a current engine.
//
// Streams: Ticks(phase) delivers the frame's deltas once per frame at that phase's per-frame
// subscriptions (step 5b of Engine's frame), in subscription order; it is also the tick source
// of the time-based operators (Rx::Interval, Rx::Sample over seconds).
// Clock: the readings of the frame loop (see Clock), as of the frame that runs or last ran.
//
// Main thread only. This header is light on purpose: it names no engine type.
class IFrameSource {
public:
    virtual ~IFrameSource() = default;
    IFrameSource(const IFrameSource&) = delete;
    IFrameSource& operator=(const IFrameSource&) = delete;

    virtual Rx::IFrameTickSource& Ticks(Tasks::FramePhase phase) = 0;
    // Ticks(phase).EveryFrame().
    Rx::Observable<Rx::FrameTick> EveryFrame(Tasks::FramePhase phase) {
        return Ticks(phase).EveryFrame();
    }

    // This frame's scaled delta and the delta the driver gave, in seconds.
    virtual float DeltaTime() const = 0;
    virtual float UnscaledDeltaTime() const = 0;
    // The sums of those since the first frame (game time and unscaled time).
    virtual double Time() const = 0;
    virtual double UnscaledTime() const = 0;
    // Real time since the loop started; it runs on at time scale 0 and between frames.
    virtual double RealTimeSinceStartup() const = 0;
    // 1 during the first frame, 0 before it.
    virtual std::int64_t FrameCount() const = 0;

protected:
    IFrameSource() = default;
};

}  // namespace Qor::Platform::Engine
