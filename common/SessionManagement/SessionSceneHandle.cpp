/*
 * Detects long gaps between frames by comparing real-time readings, starting from the one taken in
 * OnStart.
 */
#include "common/SessionManagement/SessionSceneHandle.h"

#include "platform/engine/Engine.h"

namespace Qor::SessionManagement {

SessionSceneHandle::SessionSceneHandle(Platform::TimeSpan minimumTimeBetweenSessions)
    : minimumTimeBetweenSessions(minimumTimeBetweenSessions) {}

double SessionSceneHandle::RealTimeNow() const {
    return GetEngine().GetClock().RealTimeSinceStartup();
}

void SessionSceneHandle::OnStart() { lastFrameRealTime = RealTimeNow(); }

void SessionSceneHandle::OnUpdate() {
    const double now = RealTimeNow();
    // With a minimum of 60 seconds and a last reading of 100, a frame at 160 raises nothing, while
    // one at 160.5 does.
    const bool isNewSession = now - lastFrameRealTime > minimumTimeBetweenSessions.TotalSeconds();
    // Stored before the event is raised, so subscribers run with the gap already closed.
    lastFrameRealTime = now;
    if (isNewSession) onNewSession.OnNext(Platform::Rx::Unit{});
}

SessionSceneHandle::~SessionSceneHandle() = default;

}  // namespace Qor::SessionManagement
