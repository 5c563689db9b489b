/*
 * Mirrors the live notification settings into the save record and requests a save after each copy.
 * Data flows one way, from the controller to the record, through three subscriptions held in one
 * container.
 */
#include "common/Notifications/NotificationSettingsSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Notifications {

NotificationSettingsSaveDataController::NotificationSettingsSaveDataController(
    std::shared_ptr<NotificationSettingsSaveData> saveData,
    std::shared_ptr<INotificationSettingsController> notificationSettingsController)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      controller(Platform::NotNull(std::move(notificationSettingsController),
                                   "notificationSettingsController")) {}

NotificationSettingsSaveDataController::~NotificationSettingsSaveDataController() = default;

void NotificationSettingsSaveDataController::Initialize() {
    // Clearing first lets Initialize run again without a second set of callbacks, which would copy
    // and save each change twice.
    subscriptions.Clear();
    subscriptions.Add(controller->DisallowedNotifications().ObserveCountChanged(true).Subscribe(
        [this](const int&) {
            // The whole list is copied, so the record needs no tracking of single additions or
            // removals.
            SaveData()->DisallowedNotifications = controller->DisallowedNotifications().Items();
            Save();
        }));
    subscriptions.Add(controller->HasRequestedSystemPermission().Subscribe([this](const bool& v) {
        SaveData()->HasRequestedSystemPermission = v;
        Save();
    }));
    subscriptions.Add(controller->HasSystemPermission().Subscribe([this](const bool& v) {
        SaveData()->HasSystemPermission = v;
        Save();
    }));
    // Comes last because the subscriptions deliver their current values at once; set earlier,
    // those first copies would signal as well.
    SetIsInitialized(true);
}

void NotificationSettingsSaveDataController::Dispose() {
    subscriptions.Clear();
    SetIsInitialized(false);
}

}  // namespace Qor::Notifications
