#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Qor::LocalNotifications {

struct NotificationConfig {
    // The notification id that notification settings know.
    std::string Id;
    // The platform's id of the scheduled notification.
    std::int32_t NumericId = 0;
    // The id of its channel.
    std::string Channel;
    std::string Title;
    std::string Body;
};

// A notification that fires a fixed delay after the start of the player's latest session.
struct ComeBackNotificationConfig : NotificationConfig {
    std::int32_t ScheduleTimeInSeconds = 0;
};

struct ChannelConfig {
    std::string Id;
    std::string Name;
    std::string Description;
};

// The base of a project's configuration of its local notifications.
class LocalNotificationsConfig {
public:
    virtual ~LocalNotificationsConfig() = default;

    std::vector<ComeBackNotificationConfig> ComeBackNotifications;
    std::vector<ChannelConfig> Channels;

protected:
    LocalNotificationsConfig() = default;
};

}  // namespace Qor::LocalNotifications
