/*
 * Binds the key count in the inventory to a badge. Initialize derives two streams from one item
 * amount, a flag and a whole number, and hands them to the badge controller, keeping the bindings
 * until Dispose. HandlePingLifecycle works apart from these: its subscription belongs to the
 * container the caller passes.
 */
#include "project/Domain/NotificationBadges/ProjectNotificationBadgeController.h"

#include <optional>
#include <utility>

#include "common/BigNumbers/BigDoubleVexloExtensions.h"
#include "platform/core/Exceptions.h"
#include "platform/rx/Operators.h"
#include "project/Domain/Constants/ItemIds.h"

namespace Qor::Falvenor::Presentation {

ProjectNotificationBadgeController::ProjectNotificationBadgeController(
    std::shared_ptr<NotificationBadges::INotificationBadgeController> notificationBadgeController,
    std::shared_ptr<Items::IInventory> inventory)
    : badges(
          Platform::NotNull(std::move(notificationBadgeController), "notificationBadgeController")),
      inventory(Platform::NotNull(std::move(inventory), "inventory")) {}

ProjectNotificationBadgeController::~ProjectNotificationBadgeController() = default;

void ProjectNotificationBadgeController::Initialize() {
    // Ends earlier bindings first, so a repeated Initialize replaces them instead of doubling
    // them.
    subscriptions.Clear();
    Platform::Rx::Observable<BigDouble> keys(
        inventory->GetItemAmount(std::string(ItemIds::GearChestKeys)));
    const std::string key = GearKeysAvailableKey;
    // An amount of 0.5 leaves the badge inactive, which agrees with its rounded-down count of 0;
    // 2.7 makes it active with a count of 2.
    subscriptions.Add(badges->SetActive(
        key, Platform::Rx::Select(
                 keys, [](const BigDouble& amount) { return amount >= BigDouble(1.0); })));
    subscriptions.Add(
        badges->SetAmount(key, Platform::Rx::Select(keys, [](const BigDouble& amount) {
                              return BigDoubleVexloExtensions::FloorToInt(amount);
                          })));
}

void ProjectNotificationBadgeController::Dispose() { subscriptions.Clear(); }

void ProjectNotificationBadgeController::HandlePingLifecycle(
    const std::string& key, Platform::Rx::Observable<bool> states, bool onlyEnableOnChange,
    Platform::Rx::CompositeDisposable& into) {
    // The last state is shared with the handler and outlives this call; it is empty until the
    // first value arrives.
    auto previous = std::make_shared<std::optional<bool>>();
    auto controller = badges;
    into.Add(states.Subscribe([controller, key, onlyEnableOnChange, previous](const bool& state) {
        const std::optional<bool> before = *previous;
        *previous = state;
        if (state) {
            // With onlyEnableOnChange, the values true, false, true give nothing, a consume, then
            // a ping. Without it, a repeated true pings again.
            const bool rose = before.has_value() && !*before;
            if (onlyEnableOnChange ? rose : true) controller->Ping(key);
        } else if (before.value_or(false)) {
            // A false that comes first or follows another false consumes nothing.
            controller->ConsumePing(key);
        }
    }));
}

}  // namespace Qor::Falvenor::Presentation
