/*
 * Keeps the reactive state of badges in maps by text key and fills an entry when it is first
 * needed. The set-active and pinged flags are the sources; the active view is derived from them,
 * so the setters write only the flags. Ping and ConsumePing also raise one shared event, after the
 * flag has changed, so a listener that calls GetPingedKeys sees the new state.
 */
#include "common/NotificationBadges/NotificationBadgeController.h"

#include "platform/rx/Operators.h"

namespace Qor::NotificationBadges {

using Platform::Rx::ReactiveProperty;

NotificationBadgeController::NotificationBadgeController(
    const std::vector<std::string>& savedPings) {
    // The flags are set directly and not through Ping, so restoring raises no ping event. The
    // saved order becomes the ping order, and a repeated key adds no second entry.
    for (const std::string& key : savedPings) PingedState(key).Set(true);
}

// The views observe flags held in the other maps, so they go while those flags still exist.
NotificationBadgeController::~NotificationBadgeController() { active.clear(); }

ReactiveProperty<bool>& NotificationBadgeController::SetActiveState(const std::string& key) {
    auto& state = setActive[key];
    if (!state) state = std::make_unique<ReactiveProperty<bool>>(false);
    return *state;
}

ReactiveProperty<bool>& NotificationBadgeController::PingedState(const std::string& key) {
    auto& state = pinged[key];
    if (!state) {
        state = std::make_unique<ReactiveProperty<bool>>(false);
        // Recorded only on creation, so a later ping does not move a key: reading A, then pinging
        // B, then pinging A lists A before B.
        pingedOrder.push_back(key);
    }
    return *state;
}

Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& NotificationBadgeController::GetAmount(
    const std::string& key) {
    auto& amount = amounts[key];
    if (!amount) amount = std::make_unique<ReactiveProperty<std::int32_t>>(0);
    return *amount;
}

Platform::Rx::IReadOnlyReactiveProperty<bool>& NotificationBadgeController::GetIsActive(
    const std::string& key) {
    auto found = active.find(key);
    if (found != active.end()) return *found->second;
    // With both flags true, consuming the ping leaves the view true; it turns false only once
    // SetInactive has cleared the other flag too.
    auto combined = Platform::Rx::CombineLatest(
        Platform::Rx::Observable<bool>(SetActiveState(key)),
        Platform::Rx::Observable<bool>(PingedState(key)),
        [](const bool& isSetActive, const bool& isPinged) { return isSetActive || isPinged; });
    auto view = std::make_unique<Platform::Rx::ReadOnlyReactiveProperty<bool>>(std::move(combined));
    return *active.emplace(key, std::move(view)).first->second;
}

Platform::Rx::IReadOnlyReactiveProperty<bool>& NotificationBadgeController::GetIsPinged(
    const std::string& key) {
    return PingedState(key);
}

void NotificationBadgeController::Ping(const std::string& key) {
    PingedState(key).Set(true);
    onAnyPingChanged.OnNext(Platform::Rx::Unit{});
}

void NotificationBadgeController::ConsumePing(const std::string& key) {
    const auto found = pinged.find(key);
    if (found == pinged.end()) return;
    found->second->Set(false);
    onAnyPingChanged.OnNext(Platform::Rx::Unit{});
}

void NotificationBadgeController::SetActive(const std::string& key) {
    SetActiveState(key).Set(true);
}

void NotificationBadgeController::SetInactive(const std::string& key) {
    const auto found = setActive.find(key);
    if (found != setActive.end()) found->second->Set(false);
}

void NotificationBadgeController::SetAmount(const std::string& key, std::int32_t amount) {
    auto& stored = amounts[key];
    // A new entry starts with the given amount, so there is no passing 0 first.
    if (!stored)
        stored = std::make_unique<ReactiveProperty<std::int32_t>>(amount);
    else
        stored->Set(amount);
}

Platform::Rx::Observable<Platform::Rx::Unit> NotificationBadgeController::OnAnyPingChanged() {
    return onAnyPingChanged;
}

std::vector<std::string> NotificationBadgeController::GetPingedKeys() const {
    std::vector<std::string> keys;
    // The lookup with at cannot fail: a key enters pingedOrder only after its map entry exists,
    // and entries are not erased.
    for (const std::string& key : pingedOrder)
        if (pinged.at(key)->Value()) keys.push_back(key);
    return keys;
}

}  // namespace Qor::NotificationBadges
