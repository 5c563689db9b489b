/*
 * Forwards each free function to the frame loop current at the moment of the call. Nothing is
 * stored here: conditions and tokens are moved on to that loop, and its task is returned
 * unchanged.
 */
#include "platform/tasks/Waits.h"

#include "platform/tasks/FrameLoop.h"

namespace Qor::Platform::Tasks {

Task<void> WaitForPhase(FramePhase phase, CancellationToken token) {
    return FrameLoop::Current().WaitForPhase(phase, std::move(token));
}

Task<void> NextFrame(CancellationToken token) {
    return FrameLoop::Current().NextFrame(std::move(token));
}

Task<void> Yield(CancellationToken token) {
    return FrameLoop::Current().NextFrame(std::move(token));
}

Task<void> Delay(double seconds, DelayTiming timing, CancellationToken token) {
    return FrameLoop::Current().Delay(seconds, timing, std::move(token));
}

// The token has no default here, because Delay(1.0) would then match both overloads. Scaled is
// also the longer overload's default, so adding a token does not change the clock.
Task<void> Delay(double seconds, CancellationToken token) {
    return FrameLoop::Current().Delay(seconds, DelayTiming::Scaled, std::move(token));
}

Task<void> WaitUntil(std::function<bool()> condition, FramePhase phase, CancellationToken token) {
    return FrameLoop::Current().WaitUntil(std::move(condition), phase, std::move(token));
}

// As with Delay, the token is required to keep WaitUntil(condition) unambiguous, and Update
// matches the longer overload's default phase.
Task<void> WaitUntil(std::function<bool()> condition, CancellationToken token) {
    return FrameLoop::Current().WaitUntil(std::move(condition), FramePhase::Update,
                                          std::move(token));
}

Task<void> WaitWhile(std::function<bool()> condition, FramePhase phase, CancellationToken token) {
    return FrameLoop::Current().WaitWhile(std::move(condition), phase, std::move(token));
}

Task<void> WaitWhile(std::function<bool()> condition, CancellationToken token) {
    return FrameLoop::Current().WaitWhile(std::move(condition), FramePhase::Update,
                                          std::move(token));
}

}  // namespace Qor::Platform::Tasks
