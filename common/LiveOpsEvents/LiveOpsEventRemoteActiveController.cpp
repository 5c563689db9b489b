/*
 * Runs an event for a given time left by counting down on the frame source's real time.
 * SetTimeLeft raises the active flag, enables the feature and subscribes Step to the Update phase;
 * Step subtracts the time passed and shuts the event down at zero. At most one countdown is kept,
 * and each new call to SetTimeLeft ends the one before it.
 */
#include "common/LiveOpsEvents/LiveOpsEventRemoteActiveController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::LiveOpsEvents {

LiveOpsEventRemoteActiveController::LiveOpsEventRemoteActiveController(
    std::shared_ptr<ILiveOpsEventController> eventController,
    std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition,
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource)
    : featureUnlockCondition(
          Platform::NotNull(std::move(featureUnlockCondition), "featureUnlockCondition")),
      eventController(Platform::NotNull(std::move(eventController), "eventController")),
      frameSource(Platform::NotNull(std::move(frameSource), "frameSource")) {}

// The countdown's callback captures a raw this, so it must end before the members are destroyed.
LiveOpsEventRemoteActiveController::~LiveOpsEventRemoteActiveController() { Dispose(); }

void LiveOpsEventRemoteActiveController::SetTimeLeft(Platform::TimeSpan timeLeft) {
    // Ended first, even when no time is left; otherwise the old countdown would take its next step
    // on the new value and could call OnEventDisable.
    countdownDisposable.Dispose();
    secondsLeft = static_cast<float>(timeLeft.TotalSeconds());
    // Set after the seconds, so observers that ask for the time left get the new value.
    isActive.Set(secondsLeft > 0);
    if (!isActive.Value()) return;
    eventController->OnEventEnable();
    // The first step subtracts only the time since this reading, so it must be taken before
    // subscribing.
    lastRealTime = frameSource->RealTimeSinceStartup();
    countdownDisposable = frameSource->EveryFrame(Platform::Tasks::FramePhase::Update)
                              .Subscribe([this](const Platform::Rx::FrameTick&) { Step(); });
}

void LiveOpsEventRemoteActiveController::Step() {
    const double now = frameSource->RealTimeSinceStartup();
    secondsLeft -= static_cast<float>(now - lastRealTime);
    lastRealTime = now;
    if (secondsLeft > 0) return;
    isActive.Set(false);
    // Disposed before the handler is called: if the handler calls SetTimeLeft, the countdown
    // started there must not be the one ended here.
    countdownDisposable.Dispose();
    eventController->OnEventDisable();
}

Platform::TimeSpan LiveOpsEventRemoteActiveController::GetTimeUntilInActive() const {
    // With 0.25 seconds left and a step of 0.5, this gives minus 0.25 seconds.
    return Platform::TimeSpan::FromSeconds(secondsLeft);
}

void LiveOpsEventRemoteActiveController::Dispose() { countdownDisposable.Dispose(); }

}  // namespace Qor::LiveOpsEvents
