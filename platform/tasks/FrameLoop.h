#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/DelayTiming.h"
#include "platform/tasks/FramePhase.h"
#include "platform/tasks/IRealTimeClock.h"
#include "platform/tasks/MainThreadDispatcher.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Tasks {

namespace Detail {
struct WaitNode;
}

// The frame timing of one main thread: the clocks, the waits pending on frame phases, and the
// main-thread dispatcher. Its owner (the engine, or a test) drives it, one frame at a time:
// BeginFrame(dt), then RunPhase for each phase in FramePhase order.
//
// Clocks. BeginFrame(dt) advances them: UnscaledDeltaTime = dt, DeltaTime = dt x TimeScale,
// Time (scaled) and UnscaledTime since start, FrameCount (1 during the first frame, 0 before).
// RealTimeSinceStartup reads the real-time clock whenever asked, so it runs on at time scale 0.
// A new TimeScale applies from the next BeginFrame.
//
// Waits. A wait is registered for one phase and resumes when that phase runs, in registration
// order among the waits of that phase:
//   - a wait for a phase not yet reached in the current frame ends in this frame;
//   - a wait begun while its phase runs (or after it ran) ends at that phase of the next frame;
//   - "one frame" (NextFrame) ends at the next Update point.
// Delays count at the Update phase: the deltas of the frames begun after the delay started are
// added up (scaled or unscaled), or real time since start-up is compared, and the delay ends at
// the first Update point at which the sum reaches its length. So Delay(5) started before a
// frame, at dt 0.25, ends at the Update point of the 20th frame after it.
// A wait whose token is canceled ends canceled at once, inside Cancel. Completion resumes the
// waiting coroutine inline, inside RunPhase (or Cancel, or Shutdown).
//
// The current loop: a loop installs itself as its thread's current loop while it lives (the
// newest loop on a thread is current; destroying it makes the previous one current again), so
// the free functions of Waits.h reach it without being passed it. A loop lives and dies on the
// thread that created it.
//
// Shutdown (also run by the destructor): every pending wait ends canceled, its coroutine resuming
// with OperationCanceledException, so no coroutine frame is left waiting; waits asked for later
// end canceled at once; the dispatcher closes and drops pending work. Main thread only.
class FrameLoop {
public:
    // Without a clock, real time comes from std::chrono::steady_clock.
    explicit FrameLoop(std::shared_ptr<IRealTimeClock> realTimeClock = nullptr);
    ~FrameLoop();
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // This thread's current loop; InvalidOperationException "No frame loop is running" when there
    // is none.
    static FrameLoop& Current();
    static FrameLoop* TryCurrent() noexcept;

    // --- Driving ---
    // Starts a frame. `deltaTime` must be finite and not negative (ArgumentOutOfRangeException);
    // an InvalidOperationException while a phase runs or after shutdown.
    void BeginFrame(float deltaTime);
    // Resumes the waits due at `phase`, in registration order; EarlyUpdate first runs the work
    // posted to the dispatcher. Phases run in FramePhase order within a frame, each at most once;
    // phases may be skipped. InvalidOperationException before the first frame, for a phase already
    // run or passed in this frame, from inside a running phase, and after shutdown.
    void RunPhase(FramePhase phase);
    // Ends every pending wait canceled; idempotent. InvalidOperationException from inside a
    // running phase (finish the phase first).
    void Shutdown();
    bool IsShutDown() const noexcept { return shutDown; }

    // --- Whole frames, for tests and headless runs that drive the loop alone ---
    void RunFrame(float deltaTime);
    void RunFrames(int count, float deltaTime = 1.0f / 60.0f);
    // Runs frames until `condition` holds (checked before each frame; 0 frames when it already
    // holds) and returns how many ran. TimeoutException "The condition was not met within {0}
    // frames" when it still does not hold after `maxFrames` frames.
    int RunUntil(std::function<bool()> condition, float deltaTime = 1.0f / 60.0f,
                 int maxFrames = 10000);

    // --- Clocks ---
    float DeltaTime() const noexcept { return deltaTime; }
    float UnscaledDeltaTime() const noexcept { return unscaledDeltaTime; }
    double Time() const noexcept { return time; }
    double UnscaledTime() const noexcept { return unscaledTime; }
    double RealTimeSinceStartup() const;
    std::int64_t FrameCount() const noexcept { return frameCount; }
    float TimeScale() const noexcept { return timeScale; }
    // ArgumentOutOfRangeException for a negative or non-finite scale.
    void SetTimeScale(float scale);

    // The latest phase begun in the current frame; none between BeginFrame and its first phase.
    std::optional<FramePhase> CurrentPhase() const noexcept;
    bool IsRunningPhase() const noexcept { return runningPhase; }
    // Waits registered and not yet ended.
    std::size_t PendingWaitCount() const noexcept { return pendingWaits; }

    // --- Waits (the free functions of Waits.h call these on the current loop) ---
    Task<void> WaitForPhase(FramePhase phase, CancellationToken token = {});
    Task<void> NextFrame(CancellationToken token = {});
    // ArgumentOutOfRangeException for a negative or NaN length; an infinite one never ends.
    Task<void> Delay(double seconds, DelayTiming timing = DelayTiming::Scaled,
                     CancellationToken token = {});
    // Ends when `condition` returns true: checked once at the call (the task has then already
    // completed, or failed with the condition's error) and then at every run of `phase`, from
    // the next one on the rules above. An error thrown by the condition fails the wait.
    Task<void> WaitUntil(std::function<bool()> condition, FramePhase phase = FramePhase::Update,
                         CancellationToken token = {});
    // Ends when `condition` returns false; otherwise as WaitUntil.
    Task<void> WaitWhile(std::function<bool()> condition, FramePhase phase = FramePhase::Update,
                         CancellationToken token = {});

    // --- Main-thread dispatcher ---
    const std::shared_ptr<MainThreadDispatcher>& Dispatcher() const noexcept { return dispatcher; }
    bool Post(std::function<void()> work) { return dispatcher->Post(std::move(work)); }

private:
    friend struct Detail::WaitNode;
    using WaitList = std::vector<Detail::TaskRef<Detail::WaitNode>>;

    std::int64_t DueFrame(FramePhase phase) const noexcept;
    Task<void> Register(Detail::TaskRef<Detail::WaitNode> node, FramePhase phase,
                        const CancellationToken& token);
    Task<void> WaitForCondition(std::function<bool()> condition, bool endValue, FramePhase phase,
                                CancellationToken token);
    bool IsDue(Detail::WaitNode& node, double realNow);
    void EndWait(Detail::WaitNode& node, std::exception_ptr error);
    void CancelWait(Detail::WaitNode& node) noexcept;

    std::shared_ptr<IRealTimeClock> realTimeClock;
    double realTimeOrigin = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
    int lastPhase = -1;  // index of the latest phase begun in this frame
    bool runningPhase = false;
    bool shutDown = false;
    std::size_t pendingWaits = 0;
    std::array<WaitList, FramePhaseCount> waits;
    std::shared_ptr<MainThreadDispatcher> dispatcher;
    FrameLoop* previous = nullptr;
};

}  // namespace Qor::Platform::Tasks
