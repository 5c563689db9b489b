#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "common/LiveOpsEvents/ILiveOpsEventActiveController.h"
#include "common/LiveOpsEvents/ILiveOpsEventCollectionController.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "platform/rx/CompositeDisposable.h"

namespace Qor::Falvenor::Presentation {

// Follows the events of one feature (the lucky draws, the lucky wheels) in an event collection,
// for a button that is to show while one of them runs: the feature's holder is filled only when
// the player opens an event, so until then the button follows the events themselves.
//
// `changed` is called after Follow has looked at every entry, and whenever a followed event
// starts or ends or a matching event is added to the collection. The owner keeps the follower
// alive while `changed` may run, and stops it (or destroys it) before what `changed` touches goes.
class RunningFeatureEvent {
public:
    using Matches = std::function<bool(const LiveOpsEvents::ILiveOpsEventController&)>;

    RunningFeatureEvent() = default;
    ~RunningFeatureEvent() { Stop(); }
    RunningFeatureEvent(const RunningFeatureEvent&) = delete;
    RunningFeatureEvent& operator=(const RunningFeatureEvent&) = delete;

    // Follows the entries of `events` whose feature `matches` (and those added later), after
    // stopping what was followed before; a null collection follows nothing.
    void Follow(LiveOpsEvents::ILiveOpsEventCollectionController* events, Matches matches,
                std::function<void()> changed);
    void Stop();

    // The first followed event, in the collection's order, that runs now; null when none does.
    std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController> First() const;

private:
    void Watch(const std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController>& event);
    void Notify() const;

    std::vector<std::shared_ptr<LiveOpsEvents::ILiveOpsEventActiveController>> followed;
    Matches matches;
    std::function<void()> changed;
    Platform::Rx::CompositeDisposable subscriptions;
    bool ready = false;
};

}  // namespace Qor::Falvenor::Presentation
