#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/NotificationBadges/INotificationBadgeController.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReadOnlyReactiveProperty.h"
#include "platform/rx/Subject.h"

namespace Qor::NotificationBadges {

// The badge controller. Per key it makes, on first use, a set-active state and a pinged state
// (false when first read, true when first set), an amount (0 when first read) and, on the first
// GetIsActive, the active view: the logical or of the two states, recomputed on every change of
// either. Every saved pinged key starts pinged; no badge starts set active.
class NotificationBadgeController final : public INotificationBadgeController {
public:
    explicit NotificationBadgeController(const std::vector<std::string>& savedPings = {});
    ~NotificationBadgeController() override;
    NotificationBadgeController(const NotificationBadgeController&) = delete;
    NotificationBadgeController& operator=(const NotificationBadgeController&) = delete;

    using INotificationBadgeController::Ping;
    using INotificationBadgeController::SetActive;
    using INotificationBadgeController::SetAmount;

    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& GetAmount(
        const std::string& key) override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsActive(const std::string& key) override;
    Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsPinged(const std::string& key) override;
    void Ping(const std::string& key) override;
    void ConsumePing(const std::string& key) override;
    void SetActive(const std::string& key) override;
    void SetInactive(const std::string& key) override;
    void SetAmount(const std::string& key, std::int32_t amount) override;
    Platform::Rx::Observable<Platform::Rx::Unit> OnAnyPingChanged() override;
    std::vector<std::string> GetPingedKeys() const override;

private:
    Platform::Rx::ReactiveProperty<bool>& SetActiveState(const std::string& key);
    Platform::Rx::ReactiveProperty<bool>& PingedState(const std::string& key);

    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>> setActive;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<bool>>> pinged;
    // The keys of `pinged` in the order their states were made.
    std::vector<std::string> pingedOrder;
    std::map<std::string, std::unique_ptr<Platform::Rx::ReactiveProperty<std::int32_t>>> amounts;
    // Made last, dropped first: they follow the states above.
    std::map<std::string, std::unique_ptr<Platform::Rx::ReadOnlyReactiveProperty<bool>>> active;
    Platform::Rx::Subject<Platform::Rx::Unit> onAnyPingChanged;
};

}  // namespace Qor::NotificationBadges
