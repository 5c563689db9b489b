#pragma once
#include "common/Initalizables/Object.h"

namespace Qor::LocalNotifications {

// The controller of the local notifications: a marker for the container, without operations.
class ILocalNotificationsController : public virtual Object {};

}  // namespace Qor::LocalNotifications
