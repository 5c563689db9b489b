#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Factories/IFactory.h"
#include "common/Initalizables/IInitializable.h"
#include "common/LiveOpsEvents/GetActiveLiveOpsEvents.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/LiveOpsEventLocalActiveController.h"
#include "common/Requests/IRequestHandler.h"
#include "platform/engine/IFrameSource.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/Task.h"

namespace Qor::LiveOpsEvents {

// Creates the feature of a server event from its type id and configuration (null when the server
// sent none); a type it does not know is a failure.
using ILiveOpsEventControllerFactory =
    Factories::IFactory<std::string, std::shared_ptr<Requests::ObjectDictionary>,
                        std::shared_ptr<ILiveOpsEventController>>;

using GetActiveLiveOpsEventsRequestHandler =
    Requests::IRequestHandler<GetActiveLiveOpsEvents::RequestData,
                              GetActiveLiveOpsEvents::ResponseData>;

// The collection of every live-ops event. Make it with std::make_shared. Main thread only;
// Initialize needs the current frame loop.
//
// The poll, started by Initialize (its first request at once) and repeated 10 minutes of scaled
// frame time after each response was handled:
//   - for each entry of the response, in order: an id the collection holds as a server event gets
//     the entry's seconds left (SetTimeLeft); a new id gets a feature from the factory, wrapped in
//     a LiveOpsEventRemoteActiveController with an unlock condition of its own, added (observers
//     see the add now), initialised when the feature has an initialisation phase, then given its
//     seconds left. An id of a local schedule is skipped with a warning. Events the response does
//     not name go on as they are.
//   - a failed request, a response that does not parse, or a factory failure ("Unknown event
//     type: X") ends the poll for good; the error is logged as an exception. Entries handled
//     before the failing one keep their effect.
//
// Dispose cancels the poll (a response arriving after it is dropped), and gives every server
// event zero time, ends its countdown and disposes its feature when that can be disposed; no
// OnEventDisable is called. Local schedules are left to their own disposal.
class LiveOpsEventCollectionController final
    : public ILiveOpsEventCollectionController,
      public IInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<LiveOpsEventCollectionController> {
public:
    static constexpr double PollIntervalSeconds = 600;

    // Adds each local schedule under its id, in order (a repeated id is the dictionary's
    // ArgumentException). ArgumentNullException "getActiveLiveOpsEventsRequestHandler",
    // "eventControllerFactory" or "frameSource" for a missing one.
    LiveOpsEventCollectionController(
        const std::vector<std::shared_ptr<LiveOpsEventLocalActiveController>>&
            localActiveControllers,
        std::shared_ptr<GetActiveLiveOpsEventsRequestHandler> getActiveLiveOpsEventsRequestHandler,
        std::shared_ptr<ILiveOpsEventControllerFactory> eventControllerFactory,
        std::shared_ptr<Platform::Engine::IFrameSource> frameSource);
    LiveOpsEventCollectionController(const LiveOpsEventCollectionController&) = delete;
    LiveOpsEventCollectionController& operator=(const LiveOpsEventCollectionController&) = delete;
    ~LiveOpsEventCollectionController() override;

    Platform::Rx::IReadOnlyReactiveDictionary<std::string,
                                              std::shared_ptr<ILiveOpsEventActiveController>>&
    EventActiveControllers() override {
        return events;
    }

    void Initialize() override;
    void Dispose() override;

private:
    using Weak = std::weak_ptr<LiveOpsEventCollectionController>;

    static Platform::Tasks::Task<void> ContinouslyFetchActiveEvents(
        Weak self, Platform::Tasks::CancellationToken token);
    void Apply(const GetActiveLiveOpsEvents::ResponseData& response);

    Platform::Rx::ReactiveDictionary<std::string, std::shared_ptr<ILiveOpsEventActiveController>>
        events;
    std::shared_ptr<ILiveOpsEventControllerFactory> eventControllerFactory;
    std::shared_ptr<GetActiveLiveOpsEventsRequestHandler> getActiveLiveOpsEventsRequestHandler;
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
};

}  // namespace Qor::LiveOpsEvents
