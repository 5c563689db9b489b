#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/ui/Sprite.h"

namespace Qor::LiveOpsEvents {

// The feature side of a live-ops event: what a scheduled feature (a lucky wheel, a lucky draw)
// offers to the schedule that runs it and to lists of events. The schedule calls the three event
// operations on the main thread; none of them is called again from inside another.
class ILiveOpsEventController : public virtual Object {
public:
    // True while the feature has something for the player to do.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() = 0;
    // Whether a general list of events is to show the event.
    virtual bool ShowInDefaultEventsUI() const = 0;
    virtual const std::string& Title() const = 0;
    virtual const Platform::UI::Sprite& Icon() const = 0;

    // A window of the schedule has begun.
    virtual void OnEventEnable() = 0;
    // The schedule has moved on to its next cycle.
    virtual void OnEventRestarted() = 0;
    // A window of the schedule has ended.
    virtual void OnEventDisable() = 0;
    // Opens the feature's page or pop-up.
    virtual void OpenEvent() = 0;

protected:
    ILiveOpsEventController() = default;
};

}  // namespace Qor::LiveOpsEvents
