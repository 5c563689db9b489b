#pragma once
#include <string>
#include <vector>

#include "platform/serialization/Record.h"

namespace Qor::Notifications {

// The saved notification settings, in the saved game's version-tolerant record layout: the ids
// the player switched off (in order), whether permission was requested and whether it existed.
// A record with fewer members keeps a new record's values for the missing ones (a missing list
// reads as empty); members beyond the third are skipped.
struct NotificationSettingsSaveData {
    std::vector<std::string> DisallowedNotifications;
    bool HasRequestedSystemPermission = false;
    bool HasSystemPermission = false;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(NotificationSettingsSaveData, DisallowedNotifications),
            QOR_MEMBER(NotificationSettingsSaveData, HasRequestedSystemPermission),
            QOR_MEMBER(NotificationSettingsSaveData, HasSystemPermission));
    }
};

}  // namespace Qor::Notifications
