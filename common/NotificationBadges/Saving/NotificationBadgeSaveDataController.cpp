/*
 * Copies the pinged keys into the saved record and saves it on each ping event, between Initialize
 * and Dispose. It only writes: keys already in the record are not passed to the controller here.
 */
#include "common/NotificationBadges/Saving/NotificationBadgeSaveDataController.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::NotificationBadges {

NotificationBadgeSaveDataController::NotificationBadgeSaveDataController(
    std::shared_ptr<NotificationBadgeSaveData> saveData,
    std::shared_ptr<INotificationBadgeController> notificationBadgeController)
    : SaveDataController(Platform::NotNull(std::move(saveData), "saveData")),
      controller(Platform::NotNull(std::move(notificationBadgeController),
                                   "notificationBadgeController")) {}

NotificationBadgeSaveDataController::~NotificationBadgeSaveDataController() = default;

void NotificationBadgeSaveDataController::Initialize() {
    // The subscription is in place before the initialised flag is set, so a ping made in response
    // to that flag is already recorded. The set is rebuilt whole, which drops consumed keys and
    // keeps the order of GetPingedKeys.
    subscription = controller->OnAnyPingChanged().Subscribe([this](const Platform::Rx::Unit&) {
        auto& keys = SaveData()->PingedNotificationBadges;
        keys.Clear();
        for (const std::string& key : controller->GetPingedKeys()) keys.Add(key);
        Save();
    });
    SetIsInitialized(true);
}

void NotificationBadgeSaveDataController::Dispose() {
    subscription.Dispose();
    SetIsInitialized(false);
}

}  // namespace Qor::NotificationBadges
