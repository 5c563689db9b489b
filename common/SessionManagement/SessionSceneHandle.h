#pragma once
#include "platform/core/TimeSpan.h"
#include "platform/engine/Component.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Subject.h"
#include "platform/rx/Unit.h"

namespace Qor::SessionManagement {

// The frame watcher of a session provider, on a node of the persistent scene. When it starts it
// notes the real time since start-up; at every Update it reads it again and raises OnNewSession
// when more than the minimum gap has passed since the value noted (strictly more: a gap of
// exactly the minimum is no new session), then notes the new value. Real time runs on while the
// application is paused or its time scale is 0, so the first frame after a long pause starts a
// session.
class SessionSceneHandle final : public Platform::Engine::Component {
public:
    explicit SessionSceneHandle(Platform::TimeSpan minimumTimeBetweenSessions);
    ~SessionSceneHandle() override;

    // Raised from the Update of the frame that ends a long gap, synchronously.
    Platform::Rx::Observable<Platform::Rx::Unit> OnNewSession() { return onNewSession; }

    Platform::TimeSpan MinimumTimeBetweenSessions() const noexcept {
        return minimumTimeBetweenSessions;
    }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    double RealTimeNow() const;

    Platform::TimeSpan minimumTimeBetweenSessions;
    double lastFrameRealTime = 0;
    Platform::Rx::Subject<Platform::Rx::Unit> onNewSession;
};

}  // namespace Qor::SessionManagement
