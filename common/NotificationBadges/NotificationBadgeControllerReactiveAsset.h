#pragma once
#include <memory>

#include "common/NotificationBadges/INotificationBadgeController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::NotificationBadges {

// The holder of the bound badge controller, through which the badge presenters reach it.
class NotificationBadgeControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<INotificationBadgeController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::NotificationBadges
