#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "common/NotificationBadges/INotificationBadgeController.h"
#include "common/NotificationBadges/Saving/NotificationBadgeSaveData.h"
#include "common/Saving/SaveDataController.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::NotificationBadges {

// Keeps the saved record of pinged badge keys up to date. Initialize subscribes to the
// controller's ping changes (each one rewrites the record's set from GetPingedKeys and saves),
// then marks it initialised, which signals one change. So the record is rewritten only on ping
// changes: a saved key stays in the file until some ping event after its ping was consumed.
// Dispose drops the subscription and marks it not initialised.
class NotificationBadgeSaveDataController final
    : public Saving::SaveDataController<NotificationBadgeSaveData>,
      public IInitializable,
      public Platform::Rx::IDisposable {
public:
    // ArgumentNullException "saveData" or "notificationBadgeController" for a missing one.
    NotificationBadgeSaveDataController(
        std::shared_ptr<NotificationBadgeSaveData> saveData,
        std::shared_ptr<INotificationBadgeController> notificationBadgeController);
    ~NotificationBadgeSaveDataController() override;

    void Initialize() override;
    void Dispose() override;

    using SaveDataController::IsInitialized;
    using SaveDataController::SaveData;

private:
    std::shared_ptr<INotificationBadgeController> controller;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::NotificationBadges
