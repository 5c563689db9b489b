/*
 * Turns requests for local notifications into calls on a scheduler held by reference. The
 * constructor subscribes to received notifications and Dispose ends that subscription. Nothing
 * about single ids is remembered here: the scheduler is asked for the state of an id each time one
 * is scheduled, and its answer picks the calls to make.
 */
#include "common/LocalNotifications/SchedulerLocalNotificationService.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/kits/Notifications/LocalNotificationScheduler.h"

namespace Qor::LocalNotifications {

using Platform::Kits::Notifications::LocalNotification;
using Platform::Kits::Notifications::NotificationStatus;
using Platform::Kits::Notifications::ScheduledNotification;

SchedulerLocalNotificationService::SchedulerLocalNotificationService(
    Platform::Kits::Notifications::LocalNotificationScheduler& scheduler, LocalClock localNow)
    : scheduler(scheduler), localNow(std::move(localNow)) {
    // The parameter of the same name has already been moved from, so the test must go through this
    // to reach the member. It comes before Subscribe because the destructor does not run after a
    // throwing constructor, and a callback registered earlier would keep a dangling this.
    if (!this->localNow) throw Platform::ArgumentNullException("localNow");
    subscription = scheduler.Subscribe([this](const ScheduledNotification& received) {
        this->scheduler.CancelNotification(received.Id);
    });
}

SchedulerLocalNotificationService::~SchedulerLocalNotificationService() { Dispose(); }

void SchedulerLocalNotificationService::Dispose() {
    // Zero marks that there is no subscription, so the destructor's call after an explicit Dispose
    // ends here and Unsubscribe runs once.
    if (subscription == 0) return;
    scheduler.Unsubscribe(subscription);
    subscription = 0;
}

void SchedulerLocalNotificationService::RegisterChannel(const std::string& id,
                                                        const std::string& name,
                                                        const std::string& description) {
    scheduler.RegisterChannel({id, name, description, 3});
}

void SchedulerLocalNotificationService::ScheduleNotificationIn(std::int32_t id,
                                                               const std::string& channelId,
                                                               const std::string& title,
                                                               const std::string& text,
                                                               Platform::TimeSpan timeUntilFire) {
    // The delay is added to the clock as read now: at 10:00 a delay of 30 minutes gives a fire
    // time of 10:30.
    const LocalNotification notification{title, text, localNow() + timeUntilFire, "small_icon",
                                         "large_icon"};
    switch (scheduler.CheckNotificationStatus(id)) {
        case NotificationStatus::Unknown:
            scheduler.SendNotification(notification, channelId, id);
            break;
        case NotificationStatus::Scheduled:
            scheduler.UpdateScheduledNotification(id, notification, channelId);
            break;
        case NotificationStatus::Delivered:
            // The delivered notification is taken off the display first, because the new one is
            // sent under the same id.
            scheduler.RemoveDisplayedNotification(id);
            scheduler.SendNotification(notification, channelId, id);
            break;
        case NotificationStatus::Unavailable:
            break;
    }
}

void SchedulerLocalNotificationService::CancelScheduledNotification(std::int32_t id) {
    scheduler.CancelNotification(id);
}

void SchedulerLocalNotificationService::CancelAllScheduledNotifications() {
    scheduler.CancelAllScheduledNotifications();
}

}  // namespace Qor::LocalNotifications
