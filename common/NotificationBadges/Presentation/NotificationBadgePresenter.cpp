/*
 * Chooses one badge from an ordered key list and binds a label to its amount. SetUp rebuilds
 * everything: it drops the subscriptions, rereads the controller from its holder, subscribes to
 * the active flag of each key and calls Refresh. Refresh makes the choice, again on every later
 * flag change, and rebinds the label only when the chosen key differs. Edits of the key list end
 * in SetUp, so the subscriptions match the list.
 */
#include "common/NotificationBadges/Presentation/NotificationBadgePresenter.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::NotificationBadges::Presentation {

// For example, -3 and 0 give an empty text, 99 gives "99" and 100 gives "99+".
std::string NotificationBadgePresenter::AmountText(std::int32_t amount) {
    if (amount <= 0) return {};
    if (amount > 99) return "99+";
    return std::to_string(amount);
}

std::vector<std::string>& NotificationBadgePresenter::Keys() {
    // The copy is made once, at first use. Later changes to orderedKeys do not reach the working
    // list, and edits of the working list leave orderedKeys as it was.
    if (!keys) keys = orderedKeys;
    return *keys;
}

const std::vector<std::string>& NotificationBadgePresenter::OrderedKeys() { return Keys(); }

Platform::Rx::Disposable NotificationBadgePresenter::AddKey(std::string key) {
    Keys().push_back(key);
    SetUp();
    Platform::Engine::WeakRef<NotificationBadgePresenter> self(*this);
    // The handle holds a weak reference and its own copy of the key, so disposing it after the
    // presenter is gone does nothing.
    return Platform::Rx::Disposable::Create([self, key] {
        if (NotificationBadgePresenter* presenter = self.Get()) presenter->RemoveKey(key);
    });
}

Platform::Rx::Disposable NotificationBadgePresenter::InsertKey(int index, std::string key) {
    std::vector<std::string>& list = Keys();
    // An index equal to the size is allowed and appends: with two keys, 0 to 2 pass and 3 throws.
    // The list is still unchanged at the throw.
    if (index < 0 || static_cast<std::size_t>(index) > list.size())
        throw Platform::ArgumentOutOfRangeException("index",
                                                    "Index must be within the bounds of the list.");
    list.insert(list.begin() + index, key);
    SetUp();
    Platform::Engine::WeakRef<NotificationBadgePresenter> self(*this);
    return Platform::Rx::Disposable::Create([self, key] {
        if (NotificationBadgePresenter* presenter = self.Get()) presenter->RemoveKey(key);
    });
}

void NotificationBadgePresenter::RemoveKey(const std::string& key) {
    std::vector<std::string>& list = Keys();
    const auto found = std::find(list.begin(), list.end(), key);
    // With duplicates one occurrence stays: A, B, A becomes B, A. An absent key changes nothing in
    // the list, though SetUp still runs.
    if (found != list.end()) list.erase(found);
    SetUp();
}

void NotificationBadgePresenter::ClearKeys() {
    // This has to come before the clearing, since ConsumePings walks the same list.
    if (consumePingOnDisable) ConsumePings();
    Keys().clear();
    SetUp();
}

void NotificationBadgePresenter::Dispose() {
    // The setUp flag stays as it is, so enabling the component again does not subscribe anew; a
    // key operation does.
    subscriptions.Clear();
    amountSubscription.Dispose();
}

void NotificationBadgePresenter::OnEnable() {
    // A key operation may have set the presenter up before it was first enabled. Disabling keeps
    // the subscriptions, so enabling again needs no rebuild.
    if (!setUp) SetUp();
}

void NotificationBadgePresenter::OnDisable() {
    if (consumePingOnDisable) ConsumePings();
}

void NotificationBadgePresenter::OnDestroy() { Dispose(); }

void NotificationBadgePresenter::ConsumePings() {
    // Pings can be consumed before any SetUp has found a controller, so the holder is asked here
    // as well.
    if (!controller && notificationBadgeController && notificationBadgeController->HasValue())
        controller = notificationBadgeController->Value();
    if (!controller) return;
    // A copy: a consumed ping may make a feature change the list.
    const std::vector<std::string> list = Keys();
    for (const std::string& key : list) controller->ConsumePing(key);
}

void NotificationBadgePresenter::SetUp() {
    Dispose();
    setUp = true;
    displayed.reset();
    controller = notificationBadgeController && notificationBadgeController->HasValue()
                     ? notificationBadgeController->Value()
                     : nullptr;
    // Callbacks that arrive while subscribing are ignored, so Refresh does not run once per key on
    // a half-built set of subscriptions; the single call at the end covers them.
    settingUp = true;
    if (controller) {
        const auto refresh = [this](const bool&) {
            if (!settingUp) Refresh();
        };
        for (const std::string& key : hideWhenActiveKeys)
            subscriptions.Add(controller->GetIsActive(key).Subscribe(refresh));
        for (const std::string& key : Keys())
            subscriptions.Add(controller->GetIsActive(key).Subscribe(refresh));
    }
    settingUp = false;
    // Shown or hidden at once, whichever it is.
    displayed = std::string();
    Refresh();
}

void NotificationBadgePresenter::Refresh() {
    std::optional<std::string> next;
    if (controller) {
        const bool hidden = std::any_of(
            hideWhenActiveKeys.begin(), hideWhenActiveKeys.end(),
            [this](const std::string& key) { return controller->GetIsActive(key).Value(); });
        if (!hidden)
            for (const std::string& key : Keys())
                if (controller->GetIsActive(key).Value()) {
                    next = key;
                    break;
                }
    }
    // An empty key counts as no badge. This also keeps next from ever equalling the empty string
    // that SetUp puts in displayed, so the first Refresh after a SetUp gets past the comparison
    // below and sets the marker either way.
    if (next && next->empty()) next.reset();
    if (next == displayed) return;
    displayed = next;
    if (auto* handler = activeHandler.Get()) handler->SetActive(displayed.has_value());
    // The old binding goes first, or two keys would write to the same label. With keys A and B and
    // only B active, the label follows B; when A turns active it moves to A.
    amountSubscription.Dispose();
    if (!displayed) return;
    Platform::Engine::WeakRef<Qor::UI::TextView> view = textView;
    amountSubscription =
        controller->GetAmount(*displayed).Subscribe([view](const std::int32_t& amount) {
            if (Qor::UI::TextView* label = view.Get()) label->Set(AmountText(amount));
        });
}

}  // namespace Qor::NotificationBadges::Presentation
