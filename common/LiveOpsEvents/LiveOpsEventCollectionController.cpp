/*
 * Keeps one map of events, filled with the local schedules at construction and with server events
 * by a repeating poll. Initialize starts the poll as a detached coroutine, which hands each
 * response to Apply; Apply refreshes the events already held and builds the new ones. The
 * coroutine owns only a weak reference and a cancellation token, so Dispose or destruction can
 * stop it at its next check. Local and server events share the map and are told apart by a dynamic
 * cast to the remote controller type.
 */
#include "common/LiveOpsEvents/LiveOpsEventCollectionController.h"

#include <utility>

#include "common/FeatureUnlockCondition/UnlockedByDefaultFeatureUnlockCondition.h"
#include "common/LiveOpsEvents/LiveOpsEventRemoteActiveController.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::LiveOpsEvents {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

LiveOpsEventCollectionController::LiveOpsEventCollectionController(
    const std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>>& localActiveControllers,
    std::shared_ptr<GetActiveLiveOpsEventsRequestHandler> getActiveLiveOpsEventsRequestHandler,
    std::shared_ptr<ILiveOpsEventControllerFactory> eventControllerFactory,
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource)
    : eventControllerFactory(
          Platform::NotNull(std::move(eventControllerFactory), "eventControllerFactory")),
      getActiveLiveOpsEventsRequestHandler(Platform::NotNull(
          std::move(getActiveLiveOpsEventsRequestHandler), "getActiveLiveOpsEventsRequestHandler")),
      frameSource(Platform::NotNull(std::move(frameSource), "frameSource")) {
    for (const auto& local : localActiveControllers) {
        if (!local) throw Platform::ArgumentNullException("localActiveControllers");
        events.Add(local->Config().Id, local);
    }
}

// The poll does not keep the collection alive, so destruction can come while it waits; the cancel
// tells it to stop.
LiveOpsEventCollectionController::~LiveOpsEventCollectionController() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

// A second call cancels the earlier poll before replacing its source, so the two loops do not go
// on side by side. The weak reference needs a shared_ptr owner: without one it is empty and the
// poll ends at its first lock.
void LiveOpsEventCollectionController::Initialize() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
    cancellationTokenSource.emplace();
    Platform::Tasks::Forget(
        ContinouslyFetchActiveEvents(weak_from_this(), cancellationTokenSource->Token()));
}

void LiveOpsEventCollectionController::Dispose() {
    if (cancellationTokenSource) {
        cancellationTokenSource->Cancel();
        cancellationTokenSource.reset();
    }
    // The cast picks out the server events. They stay in the map after being disposed, since
    // entries are not removed.
    for (const auto& [id, controller] : events.Items()) {
        auto remote = std::dynamic_pointer_cast<LiveOpsEventRemoteActiveController>(controller);
        if (!remote) continue;
        remote->SetTimeLeft(Platform::TimeSpan::Zero);
        remote->Dispose();
        // The feature interface has no Dispose, so the feature is asked at run time whether it can
        // be disposed.
        if (auto disposable =
                std::dynamic_pointer_cast<Platform::Rx::IDisposable>(remote->EventController()))
            disposable->Dispose();
    }
}

// Static with its arguments taken by value, so they live in the coroutine's frame and no hidden
// this pointer can dangle across a wait.
Task<void> LiveOpsEventCollectionController::ContinouslyFetchActiveEvents(Weak weak,
                                                                          CancellationToken token) {
    for (;;) {
        // Nothing of the collection is held across the waits: a request that never answers keeps
        // neither the collection nor its handler alive.
        Task<GetActiveLiveOpsEvents::ResponseData> request;
        {
            const auto self = weak.lock();
            if (!self) co_return;
            request = self->getActiveLiveOpsEventsRequestHandler->Run();
        }
        const GetActiveLiveOpsEvents::ResponseData response = co_await std::move(request);
        // A response that arrives after disposal would create events nobody disposes.
        if (token.IsCancellationRequested()) co_return;
        {
            // Locked anew because the last owner may have let go during the request.
            const auto self = weak.lock();
            if (!self) co_return;
            self->Apply(response);
        }
        Task<void> wait = Platform::Tasks::Delay(PollIntervalSeconds,
                                                 Platform::Tasks::DelayTiming::Scaled, token);
        co_await std::move(wait);
        // Checked before looping, so a cancel during the pause sends no further request.
        if (token.IsCancellationRequested()) co_return;
    }
}

void LiveOpsEventCollectionController::Apply(const GetActiveLiveOpsEvents::ResponseData& response) {
    for (const auto& entry : response.ActiveEvents()) {
        const std::string& id = entry.ActiveEvent.Id;
        const Platform::TimeSpan timeLeft = Platform::TimeSpan::FromSeconds(entry.SecondsLeft);
        std::shared_ptr<ILiveOpsEventActiveController> held;
        // Looked up for each entry, so an id repeated in one response creates one event: with 60
        // and then 30 seconds, the second entry only sets the time to 30.
        if (events.TryGetValue(id, held)) {
            if (auto remote = std::dynamic_pointer_cast<LiveOpsEventRemoteActiveController>(held)) {
                remote->SetTimeLeft(timeLeft);
            } else {
                Platform::Log::Warning(Platform::Format(
                    Platform::Culture::Invariant(),
                    "The server event '{0}' has the id of a local event; it is skipped", id));
            }
            continue;
        }
        // Created before anything is added, so a type the factory refuses leaves no entry in the
        // map.
        std::shared_ptr<ILiveOpsEventController> feature =
            eventControllerFactory->Create(entry.ActiveEvent.TypeId, entry.Config);
        auto remote = std::make_shared<LiveOpsEventRemoteActiveController>(
            feature,
            std::make_shared<FeatureUnlockConditions::UnlockedByDefaultFeatureUnlockCondition>(),
            frameSource);
        events.Add(id, remote);
        if (auto initializable = std::dynamic_pointer_cast<IInitializable>(feature))
            initializable->Initialize();
        // Set last, once the feature has had its initialisation, so the countdown does not begin
        // on an unprepared feature.
        remote->SetTimeLeft(timeLeft);
    }
}

}  // namespace Qor::LiveOpsEvents
