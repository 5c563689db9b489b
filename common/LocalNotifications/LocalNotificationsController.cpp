/*
 * Keeps a map from configuration record to due time in step with what the device service has been
 * asked to schedule. Initialize clears the device, schedules the allowed records and subscribes to
 * settings and sessions. From then on a new session leads through UpdateNotification to a cancel
 * and a fresh schedule, and a setting switched off leads to TryCancelNotification.
 * ScheduleNotification and CancelNotification pair each map change with its service call.
 */
#include "common/LocalNotifications/LocalNotificationsController.h"

#include "common/LocalNotifications/ILocalNotificationService.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/SessionManagement/ISessionProvider.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"

namespace Qor::LocalNotifications::Canidate {

LocalNotificationsController::LocalNotificationsController(
    const LocalNotificationsConfig& config, ILocalNotificationService& localNotificationsService,
    const TimeProviders::ITimeProvider& timeProvider,
    SessionManagement::ISessionProvider& sessionProvider,
    Notifications::INotificationSettingsController& notificationSettingsController)
    : config(config),
      localNotificationsService(localNotificationsService),
      timeProvider(timeProvider),
      sessionProvider(sessionProvider),
      notificationSettingsController(notificationSettingsController) {}

LocalNotificationsController::~LocalNotificationsController() = default;

// Call it once per controller: the map is not emptied here, so a second run would throw for an
// allowed record that is still in it.
void LocalNotificationsController::Initialize() {
    for (const auto& channel : config.Channels) {
        localNotificationsService.RegisterChannel(channel.Id, channel.Name, channel.Description);
    }
    // Must precede the loop, or it would also drop the notifications just scheduled there.
    localNotificationsService.CancelAllScheduledNotifications();
    for (const auto& notification : config.ComeBackNotifications) {
        // The address serves as the map key and is captured by the callbacks, so the
        // ComeBackNotifications vector must not be changed while they live.
        const auto* record = &notification;
        const auto delay = static_cast<double>(notification.ScheduleTimeInSeconds);
        if (IsAllowed(notification)) {
            // A delay of 86400 seconds set at 10:00 UTC falls due at 10:00 the next day; a new
            // session at 18:00 moves it to 18:00 of that next day.
            ScheduleNotification(notification, timeProvider.GetNowUTC().AddSeconds(delay));
        }
        auto& allowed = notificationSettingsController.IsNotificationAllowed(notification.Id);
        disposables.Add(allowed.Subscribe([this, record](const bool& isAllowed) {
            // The Try form, because the record may not be scheduled and CancelNotification would
            // then throw.
            if (!isAllowed) TryCancelNotification(*record);
        }));
        disposables.Add(
            sessionProvider.SessionCount().Subscribe([this, record, delay](const std::int32_t&) {
                if (IsAllowed(*record)) {
                    UpdateNotification(*record, timeProvider.GetNowUTC().AddSeconds(delay));
                }
            }));
    }
    // Runs last, so that what a derived class schedules is not wiped by the clearing above.
    InitializeInternal(disposables);
}

// Ends the callbacks only; notifications already scheduled stay with the device and can still
// fire.
void LocalNotificationsController::Dispose() { disposables.Dispose(); }

void LocalNotificationsController::InitializeInternal(Platform::Rx::CompositeDisposable&) {}

bool LocalNotificationsController::IsAllowed(const NotificationConfig& notificationConfig) {
    return notificationSettingsController.IsNotificationAllowed(notificationConfig.Id).Value();
}

void LocalNotificationsController::ScheduleNotification(
    const NotificationConfig& notificationConfig, Platform::DateTimeOffset scheduleTime) {
    // Matches by address: a copy of a record, even with the same Id, counts as another
    // notification.
    if (scheduledNotifications.contains(&notificationConfig)) {
        throw Platform::InvalidOperationException("Notification " + notificationConfig.Id +
                                                  " is already scheduled.");
    }
    if (!IsAllowed(notificationConfig)) {
        throw Platform::InvalidOperationException("Notification " + notificationConfig.Id +
                                                  " is not allowed.");
    }
    Platform::Log::Information("Scheduling notification " + notificationConfig.Id + " at " +
                               scheduleTime.ToString() + ".");
    scheduledNotifications[&notificationConfig] = scheduleTime;
    localNotificationsService.ScheduleNotificationIn(
        notificationConfig.NumericId, notificationConfig.Channel, notificationConfig.Title,
        notificationConfig.Body, scheduleTime - timeProvider.GetNowUTC());
}

void LocalNotificationsController::UpdateNotification(const NotificationConfig& notificationConfig,
                                                      Platform::DateTimeOffset scheduleTime) {
    // Checked before the cancel, so a refused update leaves the existing schedule in place.
    if (!IsAllowed(notificationConfig)) {
        throw Platform::InvalidOperationException("Notification " + notificationConfig.Id +
                                                  " is not allowed.");
    }
    TryCancelNotification(notificationConfig);
    ScheduleNotification(notificationConfig, scheduleTime);
}

bool LocalNotificationsController::TryCancelNotification(
    const NotificationConfig& notificationConfig) {
    // An entry is not removed when its time passes, so true can also be returned for a
    // notification that has already fired.
    if (!scheduledNotifications.contains(&notificationConfig)) return false;
    CancelNotification(notificationConfig);
    return true;
}

void LocalNotificationsController::CancelNotification(
    const NotificationConfig& notificationConfig) {
    const auto it = scheduledNotifications.find(&notificationConfig);
    if (it == scheduledNotifications.end()) {
        throw Platform::InvalidOperationException("Notification " + notificationConfig.Id +
                                                  " is not scheduled.");
    }
    Platform::Log::Information("Cancelling notification " + notificationConfig.Id + ".");
    // Erasing the entry lets ScheduleNotification accept the record again.
    scheduledNotifications.erase(it);
    localNotificationsService.CancelScheduledNotification(notificationConfig.NumericId);
}

}  // namespace Qor::LocalNotifications::Canidate
