#pragma once
#include <memory>
#include <string>

#include "common/FeatureUnlockCondition/IFeatureUnlockCondition.h"
#include "common/Initalizables/Object.h"
#include "common/LiveOpsEvents/ILiveOpsEventController.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/ui/Sprite.h"

namespace Qor::LiveOpsEvents {

// The schedule side of a timed event: whether the event runs now and how long it still runs.
// The notification flag, the title, the icon, the list flag and OpenEvent are the feature's: by
// default they are EventController()'s.
class ILiveOpsEventActiveController : public virtual Object {
public:
    virtual const std::shared_ptr<ILiveOpsEventController>& EventController() const = 0;
    // True while a window runs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() = 0;
    virtual const std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition>&
    FeatureUnlockCondition() const = 0;
    // The time until the running window ends.
    virtual Platform::TimeSpan GetTimeUntilInActive() const = 0;

    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() {
        return EventController()->IsNotificationActive();
    }
    virtual const std::string& Title() const { return EventController()->Title(); }
    virtual const Platform::UI::Sprite& Icon() const { return EventController()->Icon(); }
    virtual void OpenEvent() { EventController()->OpenEvent(); }
    virtual bool ShowInDefaultEventsUI() const {
        return EventController()->ShowInDefaultEventsUI();
    }
};

}  // namespace Qor::LiveOpsEvents
