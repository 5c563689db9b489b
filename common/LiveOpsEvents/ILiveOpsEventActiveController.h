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
// The notification flag, the title, the icon, the list flag and OpenEvent are the feature's.
class ILiveOpsEventActiveController : public virtual Object {
public:
    virtual const std::shared_ptr<ILiveOpsEventController>& EventController() const = 0;
    // True while a window runs.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsActive() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationActive() = 0;
    virtual const std::shared_ptr<FeatureUnlockConditions::IFeatureUnlockCondition>&
    FeatureUnlockCondition() const = 0;
    virtual std::string Title() const = 0;
    virtual Platform::UI::Sprite Icon() const = 0;
    // The time until the running window ends.
    virtual Platform::TimeSpan GetTimeUntilInActive() const = 0;
    virtual void OpenEvent() = 0;
    virtual bool ShowInDefaultEventsUI() const = 0;
};

}  // namespace Qor::LiveOpsEvents
