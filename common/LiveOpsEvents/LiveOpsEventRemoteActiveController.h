#pragma once
#include <memory>
#include <string>

#include "common/FeatureUnlockCondition/IFeatureUnlockCondition.h"
#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::LiveOpsEvents {

// An event that the server announced, run on the server's countdown. Main thread only.
//
// SetTimeLeft(duration): ends the running countdown; the seconds left become the duration's and
// IsActive whether they are above zero. With none left nothing more happens (no handler is
// called, also when the event was active). Otherwise OnEventEnable is called (on every call with
// time left) and a countdown starts on the frame source's real time since start-up, stepped at
// every Update: when the seconds left reach zero or less, IsActive falls, the countdown ends,
// then OnEventDisable. It runs on real time, so the game's time scale does not change it.
// OnEventRestarted is never called.
//
// GetTimeUntilInActive is the seconds left, not clamped (a fraction of a second below zero after
// the countdown ended). Dispose ends the running countdown and changes nothing else.
class LiveOpsEventRemoteActiveController final : public ILiveOpsEventActiveController,
                                                 public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "eventController", "featureUnlockCondition" or "frameSource".
    LiveOpsEventRemoteActiveController(
        std::shared_ptr<ILiveOpsEventController> eventController,
        std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition,
        std::shared_ptr<Platform::Engine::IFrameSource> frameSource);
    LiveOpsEventRemoteActiveController(const LiveOpsEventRemoteActiveController&) = delete;
    LiveOpsEventRemoteActiveController& operator=(const LiveOpsEventRemoteActiveController&) =
        delete;
    ~LiveOpsEventRemoteActiveController() override;

    void SetTimeLeft(Platform::TimeSpan timeLeft);
    float SecondsLeft() const noexcept { return secondsLeft; }

    const std::shared_ptr<ILiveOpsEventController>& EventController() const override {
        return eventController;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() override { return isActive; }
    const std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition>&
    FeatureUnlockCondition() const override {
        return featureUnlockCondition;
    }
    Platform::TimeSpan GetTimeUntilInActive() const override;

    void Dispose() override;

private:
    void Step();

    Platform::Rx::ReactiveProperty<bool> isActive{false};
    float secondsLeft = 0;
    std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition> featureUnlockCondition;
    std::shared_ptr<ILiveOpsEventController> eventController;
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource;
    Platform::Rx::Disposable countdownDisposable;
    // Kept as a double: a float of the real time since start-up loses the frame deltas after a
    // few hours of play.
    double lastRealTime = 0;
};

}  // namespace Qor::LiveOpsEvents
