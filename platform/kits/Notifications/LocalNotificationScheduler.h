#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/DateTimeOffset.h"
#include "platform/services/Files.h"

namespace Qor::Platform::Kits::Notifications {

// What the scheduler knows of a notification id.
enum class NotificationStatus : std::int32_t {
    // The scheduler cannot be used (its file could not be written).
    Unavailable = -1,
    // No notification of that id is scheduled or displayed.
    Unknown = 0,
    Scheduled = 1,
    // Its fire time has passed: it is displayed until removed or cancelled.
    Delivered = 2,
};

struct NotificationChannel {
    std::string Id;
    std::string Name;
    std::string Description;
    // 3 is the platform's default importance.
    std::int32_t Importance = 3;
};

struct LocalNotification {
    std::string Title;
    std::string Text;
    DateTimeOffset FireTime;
    std::string SmallIcon;
    std::string LargeIcon;
};

struct ScheduledNotification {
    std::int32_t Id = 0;
    std::string ChannelId;
    LocalNotification Notification;
    bool Delivered = false;
};

// The local notification scheduler of a desktop: entries and channels are kept in one file of
// the data folder, rewritten atomically after every change, so a crash leaves either the old or
// the new table. An entry is delivered when Poll finds the wall clock at or past its fire time
// (listeners of NotificationReceived hear of it then); entries whose time passed while the game
// was closed count as delivered when the file is loaded, without an event. A damaged file is
// kept aside as "<file>.corrupt" with a warning and the scheduler starts empty. Main thread only.
class LocalNotificationScheduler {
public:
    using Clock = std::function<DateTimeOffset()>;
    using Listener = std::function<void(const ScheduledNotification&)>;

    // ArgumentNullException "clock" for a missing clock. The file's folder must exist.
    LocalNotificationScheduler(Services::Files files, std::filesystem::path file, Clock clock);

    void RegisterChannel(const NotificationChannel& channel);
    const std::vector<NotificationChannel>& Channels() const { return channels; }

    // Schedules `notification` under `id`, replacing any entry of that id. ArgumentException
    // "Channel '<id>' is not registered." (parameter "channelId") for an unknown channel.
    std::int32_t SendNotification(const LocalNotification& notification,
                                  const std::string& channelId, std::int32_t id);
    // Replaces the scheduled entry of `id`; nothing when `id` is not scheduled. Same channel
    // check as SendNotification.
    void UpdateScheduledNotification(std::int32_t id, const LocalNotification& notification,
                                     const std::string& channelId);
    NotificationStatus CheckNotificationStatus(std::int32_t id) const;
    // Removes the entry of `id`, scheduled or displayed; nothing when there is none.
    void CancelNotification(std::int32_t id);
    // Removes every scheduled entry; displayed ones stay.
    void CancelAllScheduledNotifications();
    // Removes a displayed entry of `id`; nothing when `id` is not displayed.
    void RemoveDisplayedNotification(std::int32_t id);

    // Marks every scheduled entry whose fire time has come as delivered, in fire-time order, and
    // tells the listeners of each.
    void Poll();

    // The entries by id.
    const std::map<std::int32_t, ScheduledNotification>& Entries() const { return entries; }

    int Subscribe(Listener listener);
    void Unsubscribe(int token);

private:
    void Load();
    void Save();
    void RequireChannel(const std::string& channelId) const;

    Services::Files files;
    std::filesystem::path file;
    Clock clock;
    std::vector<NotificationChannel> channels;
    std::map<std::int32_t, ScheduledNotification> entries;
    std::map<int, Listener> listeners;
    int nextToken = 1;
    bool unavailable = false;
};

}  // namespace Qor::Platform::Kits::Notifications
