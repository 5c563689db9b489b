/*
 * Drives one scheduled event through its windows with a single coroutine, HandleLifeCycle, which
 * EarlyInitialize starts and Dispose cancels. The coroutine checks the schedule, runs the
 * configured first window, then rebuilds the window of the saved index and loops, with
 * MoveToNextCycle advancing the bounds and the index between windows. It holds the controller
 * strongly while it calls handlers and only weakly while it waits, so a pending wait never keeps
 * the controller alive.
 */
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"

#include <limits>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::LiveOpsEvents {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// Ends at the first Update point, from the next one on, at which now has reached `target`.
Task<void> WaitUntilReached(std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                            DateTimeOffset target, CancellationToken token) {
    for (;;) {
        Task<void> frame =
            Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
        // The frame wait comes before the clock is read, so a target that has already passed still
        // costs one frame.
        co_await std::move(frame);
        if (timeProvider->GetNowUTC() >= target) co_return;
    }
}

// The invariant culture keeps the numbers in the message the same on every device.
void LogInactive(const std::string& id, const std::string& reason) {
    Platform::Log::Error(Platform::Format(Platform::Culture::Invariant(),
                                          "The live-ops event '{0}' stays inactive: {1}", id,
                                          reason));
}

// a + b, or false when the sum leaves the date-time range.
bool AddTicks(std::int64_t a, std::int64_t b, std::int64_t& sum) {
    // The overflow test must come first: on overflow the sum has wrapped and could fall inside the
    // range by chance. The sum is written even when the result is false, so callers must not use
    // it then.
    return !__builtin_add_overflow(a, b, &sum) && sum >= DateTimeOffset::MinTicks &&
           sum <= DateTimeOffset::MaxTicks;
}

}  // namespace

LiveOpsEventLocalActiveController::LiveOpsEventLocalActiveController(
    LiveOpsEventLocalConfig config, std::shared_ptr<ILiveOpsEventController> eventController,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
    std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition,
    std::int32_t currentRestartCycleIndex)
    : timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      eventController(Platform::NotNull(std::move(eventController), "eventController")),
      config(std::move(config)),
      featureUnlockCondition(
          Platform::NotNull(std::move(featureUnlockCondition), "featureUnlockCondition")),
      currentRestartCycleIndex(currentRestartCycleIndex) {}

// Reachable during a wait because the coroutine then has only a weak pointer; cancelling here ends
// that wait.
LiveOpsEventLocalActiveController::~LiveOpsEventLocalActiveController() { Dispose(); }

TimeSpan LiveOpsEventLocalActiveController::GetTimeUntilInActive() const {
    const DateTimeOffset now = Now();
    // Before the life cycle the end is the minimum date-time, which gives zero. While a later
    // window is awaited, the result covers the wait and the window: at second 1800, with a window
    // from 2000 to 2600, it is 800 seconds.
    if (now > currentEndTime) return TimeSpan::Zero;
    return currentEndTime - now;
}

void LiveOpsEventLocalActiveController::EarlyInitialize() {
    // A second call replaces the running life cycle; without the cancel, two coroutines would
    // drive the same handlers and properties.
    if (lifeCycleCancellationTokenSource) lifeCycleCancellationTokenSource->Cancel();
    lifeCycleCancellationTokenSource.emplace();
    // weak_from_this is empty unless a shared_ptr owns the controller, and HandleLifeCycle then
    // returns at once without raising anything.
    Platform::Tasks::Forget(
        HandleLifeCycle(weak_from_this(), lifeCycleCancellationTokenSource->Token()));
}

void LiveOpsEventLocalActiveController::Dispose() {
    // An empty source means that nothing was started or that it was disposed already, so repeated
    // calls, the destructor's among them, do nothing.
    if (!lifeCycleCancellationTokenSource) return;
    lifeCycleCancellationTokenSource->Cancel();
    lifeCycleCancellationTokenSource.reset();
}

bool LiveOpsEventLocalActiveController::MoveToNextCycle(std::int64_t cycleTicks) {
    std::int64_t nextStart = 0;
    std::int64_t nextEnd = 0;
    const std::int32_t index = currentRestartCycleIndex.Value();
    // Both sums and the index are checked before anything is stored, so a refusal leaves the
    // bounds and the index on the window last reached.
    if (index == std::numeric_limits<std::int32_t>::max() ||
        !AddTicks(currentStartTime.UtcTicks(), cycleTicks, nextStart) ||
        !AddTicks(currentEndTime.UtcTicks(), cycleTicks, nextEnd)) {
        LogInactive(config.Id, Platform::Format(Platform::Culture::Invariant(),
                                                "there is no window after cycle {0}", index));
        return false;
    }
    currentStartTime = DateTimeOffset::FromUtcTicks(nextStart);
    currentEndTime = DateTimeOffset::FromUtcTicks(nextEnd);
    // Set last, so that an observer of the index already finds the bounds of the new window. With
    // a cycle of 1000 seconds, the window 1000 to 1600 at index 0 becomes 2000 to 2600 at index 1.
    currentRestartCycleIndex.Set(index + 1);
    return true;
}

Task<void> LiveOpsEventLocalActiveController::HandleLifeCycle(Weak weak, CancellationToken token) {
    auto self = weak.lock();
    if (!self) co_return;
    // The provider and the config are copied into the coroutine because they are needed while self
    // is released.
    const std::shared_ptr<TimeProviders::ITimeProvider> timeProvider = self->timeProvider;
    const LiveOpsEventLocalConfig config = self->config;
    // Must run before StartTime and EndTime, which throw for a timestamp outside the date range;
    // the tick arithmetic further down relies on it too.
    if (const auto error = config.FindScheduleError()) {
        LogInactive(config.Id, *error);
        co_return;
    }
    const DateTimeOffset start = config.StartTime();
    const DateTimeOffset end = config.EndTime();
    self->currentStartTime = start;
    self->currentEndTime = end;

    if (self->Now() < end) {
        if (self->Now() < start) {
            // Released before every wait; holding it would keep the controller alive until the
            // window came, and its destructor could not cancel the wait.
            self.reset();
            Task<void> started = WaitUntilReached(timeProvider, start, token);
            co_await std::move(started);
            // Null when the controller was destroyed during the wait. Otherwise this reference
            // keeps it alive through the handler calls that follow.
            self = weak.lock();
            if (!self) co_return;
        }
        // The feature is enabled before the flag rises, so observers of IsActive find it ready. A
        // window already under way gets here without any wait, still inside EarlyInitialize.
        self->eventController->OnEventEnable();
        self->isActive.Set(true);
        self.reset();
        Task<void> ended = WaitUntilReached(timeProvider, end, token);
        co_await std::move(ended);
        self = weak.lock();
        if (!self) co_return;
        self->eventController->OnEventDisable();
        self->isActive.Set(false);
    }
    if (!config.RestartWhenOver) co_return;

    // FindScheduleError has checked that the window and the cycle fit in ticks.
    const std::int64_t windowTicks = end.UtcTicks() - start.UtcTicks();
    // A window of 600 seconds and a wait of 400 give a cycle of 1000 seconds, counted from start
    // to start.
    const std::int64_t cycleTicks =
        windowTicks + config.restartWaitTimeSeconds * TimeSpan::TicksPerSecond;
    {
        const std::int32_t index = self->currentRestartCycleIndex.Value();
        std::int64_t offset = 0;
        std::int64_t currentStart = 0;
        std::int64_t currentEnd = 0;
        // Each step runs only if the one before it succeeded, so no wrapped value is used. With a
        // start of 1000, a window of 600, a cycle of 1000 and index 3, the offset is 3000 and the
        // window runs from 4000 to 4600.
        if (__builtin_mul_overflow(cycleTicks, static_cast<std::int64_t>(index), &offset) ||
            !AddTicks(start.UtcTicks(), offset, currentStart) ||
            !AddTicks(currentStart, windowTicks, currentEnd)) {
            LogInactive(config.Id, Platform::Format(
                                       Platform::Culture::Invariant(),
                                       "the window of cycle {0} is outside the date range", index));
            co_return;
        }
        // Replaces the bounds of the first window; at index 0 they are the same.
        self->currentStartTime = DateTimeOffset::FromUtcTicks(currentStart);
        self->currentEndTime = DateTimeOffset::FromUtcTicks(currentEnd);
    }

    for (;;) {
        // A window that is over falls through without a wait, so missed windows pass within one
        // frame. With windows 600 long every 1000 from 1000, index 1 and now at 4200, indices 1
        // and 2 are skipped with one restart each, and index 3 runs from 4000 to 4600. At index 0,
        // the first window that has just run is also found over here, which gives its restart.
        if (self->Now() < self->currentEndTime) {
            // Copied because self is released during both waits.
            const DateTimeOffset windowStart = self->currentStartTime;
            const DateTimeOffset windowEnd = self->currentEndTime;
            self.reset();
            Task<void> started = WaitUntilReached(timeProvider, windowStart, token);
            co_await std::move(started);
            self = weak.lock();
            if (!self) co_return;
            self->eventController->OnEventEnable();
            self->isActive.Set(true);
            self.reset();
            Task<void> ended = WaitUntilReached(timeProvider, windowEnd, token);
            co_await std::move(ended);
            self = weak.lock();
            if (!self) co_return;
            self->isActive.Set(false);
            self->eventController->OnEventDisable();
        }
        // The move comes before the restart call, so the handler sees the new bounds and index.
        // When there is no further window, the life cycle ends without that call.
        if (!self->MoveToNextCycle(cycleTicks)) co_return;
        self->eventController->OnEventRestarted();
    }
}

}  // namespace Qor::LiveOpsEvents
