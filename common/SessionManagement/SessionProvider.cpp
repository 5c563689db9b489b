#include "common/SessionManagement/SessionProvider.h"

#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"

namespace Qor::SessionManagement {

using Platform::TimeSpan;

namespace {

const std::shared_ptr<TimeProviders::ITimeProvider>& Required(
    const std::shared_ptr<TimeProviders::ITimeProvider>& timeProvider) {
    if (!timeProvider) throw Platform::ArgumentNullException("timeProvider");
    return timeProvider;
}

}  // namespace

SessionProvider::SessionProvider(std::int32_t startingSessionCount,
                                 Platform::DateTimeOffset lastSessionStartTimestamp,
                                 Platform::TimeSpan minimumTimeBetweenSessions,
                                 std::shared_ptr<TimeProviders::ITimeProvider> timeProvider,
                                 std::shared_ptr<Platform::Engine::EngineHandle> engine)
    : sessionCount(startingSessionCount),
      sessionStartTimestamp(Required(timeProvider)->GetNow()),
      lastSessionStartTimestamp(lastSessionStartTimestamp),
      minimumTimeBetweenSessions(minimumTimeBetweenSessions),
      timeProvider(std::move(timeProvider)),
      engine(Platform::NotNull(std::move(engine), "engine")) {}

SessionProvider::~SessionProvider() {
    newSessionSubscription.Dispose();
    if (SessionSceneHandle* live = handle.Get()) live->GetNode().Destroy();
}

void SessionProvider::Initialize() {
    if (handle.IsAlive()) return;
    Platform::Engine::Node& node =
        engine->Get().PersistentScene().CreateRoot(std::string(HandleNodeName));
    auto& watcher = node.AddComponent<SessionSceneHandle>(minimumTimeBetweenSessions);
    handle = Platform::Engine::WeakRef<SessionSceneHandle>(watcher);
    newSessionSubscription = watcher.OnNewSession().Subscribe([this] { StartSession(); });
    StartSession();
}

void SessionProvider::Dispose() {
    newSessionSubscription.Dispose();
    if (SessionSceneHandle* live = handle.Get()) live->GetNode().Destroy();
    handle = {};
}

void SessionProvider::StartSession() {
    const Platform::DateTimeOffset start = timeProvider->GetNowUTC();
    // Starts are kept in UTC; the day is the player's local day, so local dates are compared.
    // A start on the calendar's first day (the zero timestamp of a new saved game) is an
    // earlier day as it is: read at a local offset east of UTC, its midnight would fall before
    // the calendar begins.
    const bool isCalendarStart = lastSessionStartTimestamp.UtcTicks() < TimeSpan::TicksPerDay;
    isFirstSessionOfTheDay =
        isCalendarStart || timeProvider->IsOtherDayInPast(lastSessionStartTimestamp.ToLocalTime());
    lastSessionStartTimestamp = start;
    sessionCount.Set(sessionCount.Value() + 1);
    sessionStartTimestamp.SetValueAndForceNotify(start);
}

}  // namespace Qor::SessionManagement
