#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/Notifications/INotificationSettingsController.h"
#include "common/Notifications/NotificationSettingsSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Notifications {

// Keeps the saved notification settings up to date. Initialize follows the count of the
// switched-off ids (the record's list is replaced by the controller's, in order) and both
// permission flags (copied into the record), each delivered at once and on every change, then
// marks it initialised, which signals one change; copies made before that do not signal.
// Dispose drops the subscriptions and marks it not initialised.
class NotificationSettingsSaveDataController final
    : public Saving::SaveDataController<NotificationSettingsSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" or "notificationSettingsController" for a missing one.
    NotificationSettingsSaveDataController(
        std::shared_ptr<NotificationSettingsSaveData> saveData,
        std::shared_ptr<INotificationSettingsController> notificationSettingsController);
    ~NotificationSettingsSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    std::shared_ptr<INotificationSettingsController> controller;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Notifications
