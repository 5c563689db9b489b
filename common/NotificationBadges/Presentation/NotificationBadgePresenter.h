#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/NotificationBadges/NotificationBadgeControllerReactiveAsset.h"
#include "common/UI/TextView.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Disposable.h"

namespace Qor::NotificationBadges::Presentation {

// Shows one badge marker for an ordered list of badge keys: the marker is shown (through
// `activeHandler`) while any key of the working list is active, its label shows the amount of
// the first active key in list order, and it is hidden while any key of `hideWhenActiveKeys` is
// active. The label: an amount of 0 or less is empty, above 99 "99+", otherwise the number.
//
// It sets itself up when first enabled and again after every key operation (the working list
// starts as a copy of `orderedKeys`). Disabling it with `consumePingOnDisable` consumes the ping
// of every key of the working list; destroying it drops its subscriptions. A holder without a
// controller shows no marker.
class NotificationBadgePresenter final : public Platform::Engine::Component {
public:
    // --- scene data ---
    std::shared_ptr<NotificationBadgeControllerReactiveAsset> notificationBadgeController;
    std::vector<std::string> orderedKeys;
    std::vector<std::string> hideWhenActiveKeys;
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> activeHandler;
    Platform::Engine::WeakRef<Qor::UI::TextView> textView;
    bool consumePingOnDisable = false;

    // The label text of an amount.
    static std::string AmountText(std::int32_t amount);

    // The working key list.
    const std::vector<std::string>& OrderedKeys();
    // Appends the key; disposing the handle removes it again.
    Platform::Rx::Disposable AddKey(std::string key);
    // Inserts the key at 0 to the list's length; any other index is an
    // ArgumentOutOfRangeException for "index" with "Index must be within the bounds of the
    // list.". Disposing the handle removes it.
    Platform::Rx::Disposable InsertKey(int index, std::string key);
    // Removes the first occurrence of the key.
    void RemoveKey(const std::string& key);
    // Consumes the pings of the keys first when `consumePingOnDisable` is set, then empties the
    // list.
    void ClearKeys();
    void Dispose();

    // The key whose amount the marker shows, none while it is hidden.
    const std::optional<std::string>& DisplayedKey() const noexcept { return displayed; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::vector<std::string>& Keys();
    void SetUp();
    void Refresh();
    void ConsumePings();

    std::optional<std::vector<std::string>> keys;
    std::shared_ptr<INotificationBadgeController> controller;
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Rx::Disposable amountSubscription;
    std::optional<std::string> displayed;
    bool setUp = false;
    bool settingUp = false;
};

}  // namespace Qor::NotificationBadges::Presentation
