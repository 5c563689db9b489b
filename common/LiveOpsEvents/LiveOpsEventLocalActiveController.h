#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/FeatureUnlockCondition/IFeatureUnlockCondition.h"
#include "common/Initalizables/IEarlyInitializable.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalConfig.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::LiveOpsEvents {

// Runs one locally configured schedule over its feature. Make it with std::make_shared. Main
// thread only; EarlyInitialize needs the current frame loop. Now is always the time provider's
// GetNowUTC; every wait below reads it once a frame at the Update point (never when the wait
// begins) and ends quietly when the controller is disposed.
//
// The life cycle, started by EarlyInitialize and run up to its first wait inside it:
//   1. The first window, from the configured times whatever the saved index: when it is not
//      over, wait for its start (only when it has not begun), OnEventEnable then IsActive true;
//      wait for its end, OnEventDisable then IsActive false.
//   2. Without RestartWhenOver that is all. Otherwise the window of CurrentRestartCycleIndex k
//      (start + k x cycle) is taken, and for ever: a window that is over already is skipped
//      (below); else wait for its start (always at least until the next Update point), then
//      OnEventEnable and IsActive true; wait for its end, IsActive false then OnEventDisable.
//      Each window done or skipped moves both bounds on by one cycle, raises the index by one and
//      calls OnEventRestarted, so windows that ended while the game did not run are caught up in
//      one go, one restart each.
// Note the two orders at a window's end: the first window tells the feature before IsActive
// falls, every later one lets IsActive fall first.
//
// A schedule that cannot run (an end before its start, with restarts a cycle length of zero or
// less, a timestamp outside the date range) logs an error at EarlyInitialize and stays inactive;
// so does a schedule whose next window would lie past the date range or whose index would
// overflow, after the window it has reached.
//
// Dispose (and destruction) ends the life cycle at its wait: nothing is raised and IsActive
// keeps its value. A feature handler that throws ends the life cycle; its error is logged as an
// exception.
class LiveOpsEventLocalActiveController final
    : public ILiveOpsEventActiveController,
      public IEarlyInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<LiveOpsEventLocalActiveController> {
public:
    // ArgumentNullException "eventController", "timeProvider" or "featureUnlockCondition" for a
    // missing one.
    LiveOpsEventLocalActiveController(
        LiveOpsEventLocalConfig config, std::shared_ptr<ILiveOpsEventController> eventController,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
        std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition,
        std::int32_t currentRestartCycleIndex);
    LiveOpsEventLocalActiveController(const LiveOpsEventLocalActiveController&) = delete;
    LiveOpsEventLocalActiveController& operator=(const LiveOpsEventLocalActiveController&) = delete;
    ~LiveOpsEventLocalActiveController() override;

    const LiveOpsEventLocalConfig& Config() const noexcept { return config; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentRestartCycleIndex() {
        return currentRestartCycleIndex;
    }
    // The bounds of the window awaited or running; the minimum date-time before the life cycle.
    Platform::DateTimeOffset CurrentStartTime() const noexcept { return currentStartTime; }
    Platform::DateTimeOffset CurrentEndTime() const noexcept { return currentEndTime; }

    const std::shared_ptr<ILiveOpsEventController>& EventController() const override {
        return eventController;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() override { return isActive; }
    const std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition>&
    FeatureUnlockCondition() const override {
        return featureUnlockCondition;
    }
    // Zero once now is past the current end, else the time until it.
    Platform::TimeSpan GetTimeUntilInActive() const override;

    void EarlyInitialize() override;
    void Dispose() override;

private:
    using Weak = std::weak_ptr<LiveOpsEventLocalActiveController>;

    static Platform::Tasks::Task<void> HandleLifeCycle(Weak self,
                                                       Platform::Tasks::CancellationToken token);
    Platform::DateTimeOffset Now() const { return timeProvider->GetNowUTC(); }
    // Moves the bounds and the index on by one cycle; false (after an error log) when the next
    // window or index is out of range.
    bool MoveToNextCycle(std::int64_t cycleTicks);

    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<ILiveOpsEventController> eventController;
    LiveOpsEventLocalConfig config;
    std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition;
    Platform::Rx::ReactiveProperty<bool> isActive{false};
    Platform::Rx::ReactiveProperty<std::int32_t> currentRestartCycleIndex;
    std::optional<Platform::Tasks::CancellationSource> lifeCycleCancellationTokenSource;
    Platform::DateTimeOffset currentStartTime = Platform::DateTimeOffset::MinValue;
    Platform::DateTimeOffset currentEndTime = Platform::DateTimeOffset::MinValue;
};

}  // namespace Qor::LiveOpsEvents
