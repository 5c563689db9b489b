#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::NotificationBadges {

// The markers on buttons that tell the player something waits behind them, each addressed by a
// text key. A feature holds a badge active while its condition is true, or pings it (a mark of
// something new that stays until it is consumed, also across launches); a badge also carries a
// whole-number amount for display. A key that has not been used yet is created on first use, so
// no operation fails. The observables are owned by the controller and live as long as it does.
// Main thread only.
class INotificationBadgeController {
public:
    virtual ~INotificationBadgeController() = default;

    // The badge's amount (0 for a key never set).
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& GetAmount(
        const std::string& key) = 0;
    // True while the badge is set active or pinged; the same object every time for one key.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsActive(const std::string& key) = 0;
    // True while the badge is pinged.
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& GetIsPinged(const std::string& key) = 0;
    // Marks the badge pinged (and raises OnAnyPingChanged, also when it was pinged already).
    virtual void Ping(const std::string& key) = 0;
    // Removes the ping of a key that has a pinged state (raising OnAnyPingChanged); a key that was
    // never read or pinged is left alone.
    virtual void ConsumePing(const std::string& key) = 0;
    virtual void SetActive(const std::string& key) = 0;
    // Clears the set-active state of a key that has one.
    virtual void SetInactive(const std::string& key) = 0;
    // Amounts are kept as given (a negative one too) and not saved.
    virtual void SetAmount(const std::string& key, std::int32_t amount) = 0;
    // One event per ping and per consumption of an existing ping entry.
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnAnyPingChanged() = 0;
    // The keys that are pinged now, in the order their pinged states were made.
    virtual std::vector<std::string> GetPingedKeys() const = 0;

    // --- bindings: each returns the subscription; disposing it stops the binding and leaves the
    // badge as it is ---

    // Every amount of the stream becomes the badge's amount.
    Platform::Rx::Disposable SetAmount(const std::string& key,
                                       Platform::Rx::Observable<std::int32_t> amounts);
    // Drives the set-active state from the stream: a true value for a badge that is not active,
    // or that is pinged, first consumes its (stale) ping, then sets it active; a true value for a
    // badge that is set active and not pinged does nothing; a false value for an active badge
    // clears the set-active state only, never a ping; for an inactive one it does nothing.
    Platform::Rx::Disposable SetActive(const std::string& key,
                                       Platform::Rx::Observable<bool> states);
    // Pings the badge at every event of the stream.
    Platform::Rx::Disposable Ping(const std::string& key,
                                  Platform::Rx::Observable<Platform::Rx::Unit> events);
};

}  // namespace Qor::NotificationBadges
