#pragma once
#include <functional>

#include "common/LocalNotifications/ILocalNotificationService.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Platform::Kits::Notifications {
class LocalNotificationScheduler;
}

namespace Qor::LocalNotifications {

// The local notification service over the desktop's notification scheduler. A notification
// received while the game runs is removed from the display at once. Scheduling asks the
// scheduler for the status of the id first: a new id is sent, a scheduled one updated, a
// delivered one removed and sent again; an unavailable scheduler ignores the request. The fire
// time is the local clock now plus the delay. The scheduler must outlive the service.
class SchedulerLocalNotificationService final : public ILocalNotificationService,
                                                public Platform::Rx::IDisposable {
public:
    using LocalClock = std::function<Platform::DateTimeOffset()>;

    SchedulerLocalNotificationService(
        Platform::Kits::Notifications::LocalNotificationScheduler& scheduler, LocalClock localNow);
    ~SchedulerLocalNotificationService() override;

    void RegisterChannel(const std::string& id, const std::string& name,
                         const std::string& description) override;
    void ScheduleNotificationIn(std::int32_t id, const std::string& channelId,
                                const std::string& title, const std::string& text,
                                Platform::TimeSpan timeUntilFire) override;
    void CancelScheduledNotification(std::int32_t id) override;
    void CancelAllScheduledNotifications() override;

    void Dispose() override;

private:
    Platform::Kits::Notifications::LocalNotificationScheduler& scheduler;
    LocalClock localNow;
    int subscription = 0;
};

}  // namespace Qor::LocalNotifications
