#pragma once
#include <memory>

#include "common/Notifications/INotificationSettingsController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Notifications {

// The holder asset of the notification settings, through which the pop-up reaches them.
class NotificationSettingsControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<INotificationSettingsController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Notifications
