#include "common/NotificationBadges/INotificationBadgeController.h"

namespace Qor::NotificationBadges {

Platform::Rx::Disposable INotificationBadgeController::SetAmount(
    const std::string& key, Platform::Rx::Observable<std::int32_t> amounts) {
    return amounts.Subscribe([this, key](const std::int32_t& amount) { SetAmount(key, amount); });
}

Platform::Rx::Disposable INotificationBadgeController::SetActive(
    const std::string& key, Platform::Rx::Observable<bool> states) {
    return states.Subscribe([this, key](const bool& state) {
        // A badge that is active through a ping still has that (stale) ping consumed when the
        // condition becomes true, so the badge then stays only as long as the condition holds.
        const bool active = GetIsActive(key).Value();
        if (state && (!active || GetIsPinged(key).Value())) {
            ConsumePing(key);
            SetActive(key);
        } else if (!state && active) {
            SetInactive(key);
        }
    });
}

Platform::Rx::Disposable INotificationBadgeController::Ping(
    const std::string& key, Platform::Rx::Observable<Platform::Rx::Unit> events) {
    return events.Subscribe([this, key](const Platform::Rx::Unit&) { Ping(key); });
}

}  // namespace Qor::NotificationBadges
