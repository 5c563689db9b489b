#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/ui/Sprite.h"

namespace Qor::BattlePass {

// The feature side of a timed event, as the battle pass implements it: its schedule tells it
// when a window begins, when the schedule moves on to the next cycle and when a window ends.
class ILiveOpsEventController : public virtual Object {
public:
    // True while the feature has something for the player to do.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() = 0;
    // Whether a general list of events shows this one.
    virtual bool ShowInDefaultEventsUI() const = 0;
    virtual std::string Title() const = 0;
    virtual Platform::UI::Sprite Icon() const = 0;
    // A window has begun.
    virtual void OnEventEnable() = 0;
    // The schedule has moved on to its next cycle.
    virtual void OnEventRestarted() = 0;
    // A window has ended.
    virtual void OnEventDisable() = 0;
    // Opens the feature's page or pop-up.
    virtual void OpenEvent() = 0;
};

}  // namespace Qor::BattlePass
