#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/Initalizables/IInitializable.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/SessionManagement/SessionSceneHandle.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/engine/EngineHandle.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::SessionManagement {

// The session provider of the game. Made with the saved session count and last session start
// and the engine it watches; it starts working in Initialize: it creates the root node
// "SessionSceneHandle" in the persistent scene (so it survives scene loads) with a
// SessionSceneHandle watching the frames, and starts the first session of this launch. From then
// on each new-session event of the handle starts a session.
//
// A session start, in this order: the first-of-the-day answer is worked out (true when the last
// session start, read on the local calendar, fell on an earlier day than the time provider's
// local now: a fresh saved game's zero timestamp gives true) and the new start (the time
// provider's UTC now) becomes the last session start;
// then the count rises by 1 and is delivered; then the session start is delivered. So a
// subscriber of either stream reads the new first-of-the-day answer.
//
// Before the first session the session start is the time provider's local now at construction.
//
// Dispose ends the subscription to the handle and destroys its node (at the end of the frame);
// nothing when there is none. A second Initialize while the handle lives does nothing. Main
// thread only.
class SessionProvider final : public ISessionProvider,
                              public IInitializable,
                              public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view HandleNodeName = "SessionSceneHandle";

    // ArgumentNullException "timeProvider" or "engine" when there is none.
    SessionProvider(std::int32_t startingSessionCount,
                    Platform::DateTimeOffset lastSessionStartTimestamp,
                    Platform::TimeSpan minimumTimeBetweenSessions,
                    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                    std::shared_ptr<Platform::Engine::EngineHandle> engine);
    ~SessionProvider() override;
    SessionProvider(const SessionProvider&) = delete;
    SessionProvider& operator=(const SessionProvider&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& SessionCount() override {
        return sessionCount;
    }
    Platform::Rx::IReadOnlyReactiveProperty<Platform::DateTimeOffset>& SessionStartTimestamp()
        override {
        return sessionStartTimestamp;
    }
    bool IsFirstSessionOfTheDay() const override { return isFirstSessionOfTheDay; }

    // The start of the session before the current one (the saved value until the first start).
    Platform::DateTimeOffset LastSessionStartTimestamp() const noexcept {
        return lastSessionStartTimestamp;
    }
    Platform::TimeSpan MinimumTimeBetweenSessions() const noexcept {
        return minimumTimeBetweenSessions;
    }
    // The frame watcher while it lives (null before Initialize and after Dispose).
    SessionSceneHandle* Handle() const noexcept { return handle.Get(); }

    // InvalidOperationException "No engine is running" once the engine is gone.
    void Initialize() override;
    void Dispose() override;

private:
    void StartSession();

    Platform::Rx::ReactiveProperty<std::int32_t> sessionCount;
    Platform::Rx::ReactiveProperty<Platform::DateTimeOffset> sessionStartTimestamp;
    bool isFirstSessionOfTheDay = false;
    Platform::DateTimeOffset lastSessionStartTimestamp;
    Platform::TimeSpan minimumTimeBetweenSessions;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    Platform::Engine::WeakRef<SessionSceneHandle> handle;
    Platform::Rx::Disposable newSessionSubscription;
};

}  // namespace Qor::SessionManagement
