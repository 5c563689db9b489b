#pragma once
#include <memory>
#include <string>

#include "common/Initalizables/IInitializable.h"
#include "common/Inventory/IInventory.h"
#include "common/NotificationBadges/INotificationBadgeController.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/Observable.h"

namespace Qor::Falvenor::Presentation {

// The game's badge rules. The one badge, "GearKeysAvailable", is set active while the player
// holds at least one "gear-chest-keys" (through the badge controller's SetActive binding, so a
// stale ping is consumed when the first key arrives) and carries the number of keys rounded down.
// It starts working at Initialize and stops at Dispose.
class ProjectNotificationBadgeController final : public IInitializable,
                                                 public Platform::Rx::IDisposable {
public:
    static constexpr const char* GearKeysAvailableKey = "GearKeysAvailable";

    // ArgumentNullException "notificationBadgeController" or "inventory" for a missing one.
    ProjectNotificationBadgeController(
        std::shared_ptr<NotificationBadges::INotificationBadgeController>
            notificationBadgeController,
        std::shared_ptr<Items::IInventory> inventory);
    ~ProjectNotificationBadgeController() override;

    void Initialize() override;
    void Dispose() override;

    // Drives the ping of `key` from `states`: with `onlyEnableOnChange` each change from false to
    // true pings it (the first value alone pings nothing), without it every true value does, the
    // first included; each change from true to false consumes the ping. The subscription goes
    // into `subscriptions`.
    void HandlePingLifecycle(const std::string& key, Platform::Rx::Observable<bool> states,
                             bool onlyEnableOnChange,
                             Platform::Rx::CompositeDisposable& subscriptions);

private:
    std::shared_ptr<NotificationBadges::INotificationBadgeController> badges;
    std::shared_ptr<Items::IInventory> inventory;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Falvenor::Presentation
