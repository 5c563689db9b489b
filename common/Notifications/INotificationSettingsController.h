#pragma once
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveCollection.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Notifications {

// Which kinds of notification the player receives: the system's permission to post them and
// the ids the player switched off.
class INotificationSettingsController : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& HasSystemPermission() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& HasRequestedSystemPermission() = 0;
    virtual Platform::Rx::IReadOnlyReactiveCollection<std::string>& DisallowedNotifications() = 0;
    // Started, not awaited: asks the system (or opens the settings page after a first request).
    virtual void RequestSystemPermission() = 0;
    // True while permission exists and the player has not switched `id` off. Every request for
    // one id returns the same flag, which lives as long as the controller.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationAllowed(
        const std::string& id) = 0;
    virtual void Allow(const std::string& notificationId) = 0;
    virtual void Disallow(const std::string& notificationId) = 0;
};

}  // namespace Qor::Notifications
