#pragma once
#include <map>

#include "common/Initalizables/IInitializable.h"
#include "common/LocalNotifications/ILocalNotificationsController.h"
#include "common/LocalNotifications/LocalNotificationsConfig.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::TimeProviders {
class ITimeProvider;
}
namespace Qor::SessionManagement {
class ISessionProvider;
}
namespace Qor::Notifications {
class INotificationSettingsController;
}

namespace Qor::LocalNotifications {
class ILocalNotificationService;
}

namespace Qor::LocalNotifications::Canidate {

// Schedules each come-back notification of the configuration a fixed delay after the start of
// the player's latest session, and moves it with every new session, while notification settings
// allow it; switching it off cancels it at once, switching it on again schedules it at the next
// session. Initialize clears what the device still holds from earlier runs. Notifications are
// known by the identity of their configuration record: the configuration must outlive the
// controller, as must the service, the providers and the settings. Main thread only.
class LocalNotificationsController : public ILocalNotificationsController,
                                     public IInitializable,
                                     public Platform::Rx::IDisposable {
public:
    ~LocalNotificationsController() override;

    void Initialize() override;
    void Dispose() override;

    // The scheduled notifications and the UTC times they were scheduled for.
    const std::map<const NotificationConfig*, Platform::DateTimeOffset>& ScheduledNotifications()
        const {
        return scheduledNotifications;
    }

protected:
    LocalNotificationsController(
        const LocalNotificationsConfig& config,
        ILocalNotificationService& localNotificationsService,
        const TimeProviders::ITimeProvider& timeProvider,
        SessionManagement::ISessionProvider& sessionProvider,
        Notifications::INotificationSettingsController& notificationSettingsController);

    // A derived controller adds its own notifications here and its subscriptions to
    // `disposables`.
    virtual void InitializeInternal(Platform::Rx::CompositeDisposable& disposables);

    // InvalidOperationException "Notification <id> is already scheduled." / "... is not
    // allowed.".
    void ScheduleNotification(const NotificationConfig& notificationConfig,
                              Platform::DateTimeOffset scheduleTime);
    // InvalidOperationException "Notification <id> is not allowed."; else cancels it when
    // scheduled and schedules it anew.
    void UpdateNotification(const NotificationConfig& notificationConfig,
                            Platform::DateTimeOffset scheduleTime);
    bool TryCancelNotification(const NotificationConfig& notificationConfig);
    // InvalidOperationException "Notification <id> is not scheduled.".
    void CancelNotification(const NotificationConfig& notificationConfig);

    bool IsAllowed(const NotificationConfig& notificationConfig);

private:
    const LocalNotificationsConfig& config;
    ILocalNotificationService& localNotificationsService;
    const TimeProviders::ITimeProvider& timeProvider;
    SessionManagement::ISessionProvider& sessionProvider;
    Notifications::INotificationSettingsController& notificationSettingsController;
    Platform::Rx::CompositeDisposable disposables;
    std::map<const NotificationConfig*, Platform::DateTimeOffset> scheduledNotifications;
};

}  // namespace Qor::LocalNotifications::Canidate
