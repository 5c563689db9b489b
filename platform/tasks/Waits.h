#pragma once
#include <functional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/DelayTiming.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Tasks {

// Waits on this thread's current frame loop (FrameLoop::Current); each throws
// InvalidOperationException "No frame loop is running" when there is none. The rules of when
// each wait ends are FrameLoop's. A canceled token ends the wait canceled: at once when it is
// already canceled (the task has then completed and awaiting it throws without suspending),
// else inside Cancel. After the loop has shut down every wait ends canceled at once.

// Ends at the next run of `phase`: this frame when the phase has not been reached yet, else the
// next frame.
Task<void> WaitForPhase(FramePhase phase, CancellationToken token = {});

// "One frame": ends at the next Update point. Yield is the same wait.
Task<void> NextFrame(CancellationToken token = {});
Task<void> Yield(CancellationToken token = {});

// Ends at the first Update point at which `seconds` have passed on `timing`'s clock, counting
// the frames begun after the call. A negative or NaN length is an ArgumentOutOfRangeException.
Task<void> Delay(double seconds, DelayTiming timing = DelayTiming::Scaled,
                 CancellationToken token = {});
Task<void> Delay(double seconds, CancellationToken token);

// Ends when `condition` holds (WaitUntil) or stops holding (WaitWhile): checked at the call,
// then at every run of `phase`. A condition that throws fails the wait with its error.
Task<void> WaitUntil(std::function<bool()> condition, FramePhase phase = FramePhase::Update,
                     CancellationToken token = {});
Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token);
Task<void> WaitWhile(std::function<bool()> condition, FramePhase phase = FramePhase::Update,
                     CancellationToken token = {});
Task<void> WaitWhile(std::function<bool()> condition, CancellationToken token);

}  // namespace Qor::Platform::Tasks
