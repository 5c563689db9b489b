#pragma once
#include <string>

#include "platform/core/OrderedSet.h"
#include "platform/serialization/Record.h"

namespace Qor::NotificationBadges {

// The saved game's record of the badge keys that were pinged at the last save, in ping order.
// One member: the set as a count and each key as a text. A new record, an absent stored set and
// a record from a file without this member all hold an empty set.
struct NotificationBadgeSaveData {
    Platform::OrderedSet<std::string> PingedNotificationBadges;

    static constexpr auto SerializedMembers() {
        return Platform::Serialization::Members(
            QOR_MEMBER(NotificationBadgeSaveData, PingedNotificationBadges));
    }
};

}  // namespace Qor::NotificationBadges
