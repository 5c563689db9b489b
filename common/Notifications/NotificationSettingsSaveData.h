#pragma once
#include <string>
#include <vector>

namespace Qor::Notifications {

// The saved notification settings.
struct NotificationSettingsSaveData {
    std::vector<std::string> DisallowedNotifications;
    bool HasRequestedSystemPermission = false;
    bool HasSystemPermission = false;
};

}  // namespace Qor::Notifications
