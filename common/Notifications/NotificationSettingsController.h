#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/Notifications/NotificationSettingsSaveData.h"
#include "platform/kits/Cloud/DocumentStore.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Kits::Cloud {
class IPushMessaging;
}
namespace Qor::Platform::Kits::Notifications {
class NotificationPermission;
}

namespace Qor::Notifications {

// The player's notification settings: the system's permission (read from the permission kit at
// construction), whether it was requested, the ids the player switched off, and the cloud
// document "push-data"/{user id} with the device's push token ("tokens") and the switched-off
// server-sent ids ("disallowedTypes"). Cloud writes are made only while the user id is not
// empty; a write to a document that does not exist yet creates it with every current opt-out,
// so opt-outs made before the first token survive. The permission kit, the user id and the
// messaging outlive the controller. Main thread only.
class NotificationSettingsController final : public INotificationSettingsController,
                                             public IInitializable {
public:
    static constexpr const char* CollectionId = "push-data";

    NotificationSettingsController(
        const NotificationSettingsSaveData& saveData,
        Platform::Kits::Notifications::NotificationPermission& permission,
        Platform::Kits::Cloud::DocumentStore documentStore,
        std::shared_ptr<Platform::Kits::Cloud::IPushMessaging> messaging,
        Platform::Rx::IReadOnlyReactiveProperty<std::string>& userId,
        std::set<std::string> cloudNotificationIds);
    ~NotificationSettingsController() override;

    // Starts the token update.
    void Initialize() override;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasSystemPermission() override {
        return hasSystemPermission;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& HasRequestedSystemPermission() override {
        return hasRequestedSystemPermission;
    }
    Platform::Rx::IReadOnlyReactiveCollection<std::string>& DisallowedNotifications() override {
        return disallowedNotifications;
    }
    void RequestSystemPermission() override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsNotificationAllowed(
        const std::string& id) override;
    // InvalidOperationException "Notification <id> is already allowed." (logged, the task is
    // started and not awaited).
    void Allow(const std::string& notificationId) override;
    // InvalidOperationException "Notification <id> is not allowed." (logged likewise).
    void Disallow(const std::string& notificationId) override;

    // The last started token update and permission request, for tests and tools.
    const Platform::Tasks::Task<void>& TokenUpdate() const { return tokenUpdate; }
    const Platform::Tasks::Task<void>& LastCloudUpdate() const { return lastCloudUpdate; }

private:
    Platform::Tasks::Task<void> RequestSystemPermissionAsync();
    Platform::Tasks::Task<void> AllowAsync(std::string notificationId);
    Platform::Tasks::Task<void> DisallowAsync(std::string notificationId);
    Platform::Tasks::Task<void> UpdateDisallowedTypes(
        std::vector<Platform::Kits::Cloud::FieldUpdate> updates);
    Platform::Tasks::Task<void> UpdatePushTokenDocument();
    Platform::Tasks::Task<void> WhenTrue(Platform::Rx::IReadOnlyReactiveProperty<bool>& flag);
    Platform::Tasks::Task<void> WhenUserIdKnown();
    Platform::Kits::Cloud::CloudArray CloudOptOuts() const;
    bool Contains(const std::string& id) const;
    bool Recompute(const std::string& id) const;

    Platform::Kits::Notifications::NotificationPermission& permission;
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& userId;
    Platform::Rx::ReactiveProperty<bool> hasSystemPermission;
    Platform::Rx::ReactiveProperty<bool> hasRequestedSystemPermission;
    Platform::Kits::Cloud::DocumentStore documentStore;
    std::shared_ptr<Platform::Kits::Cloud::IPushMessaging> messaging;
    Platform::Rx::ReactiveCollection<std::string> disallowedNotifications;
    std::set<std::string> cloudNotificationIds;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>>
        allowedNotificationsCache;
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Tasks::Task<void> tokenUpdate;
    Platform::Tasks::Task<void> lastCloudUpdate;
};

}  // namespace Qor::Notifications
