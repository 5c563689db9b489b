/*
 * Joins the system permission and the list of switched-off ids into one allowed flag per id, and
 * mirrors the ids known to the cloud, with the push token, into one document per user. Allow and
 * Disallow change the local list first, so the flags follow without waiting for the cloud write.
 * The public calls start a coroutine and hand it to Forget instead of waiting. Initialize starts
 * the token write, which waits in turn for the permission, the token and a user id.
 */
#include "common/Notifications/NotificationSettingsController.h"

#include <algorithm>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/Notifications/NotificationPermission.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"

namespace Qor::Notifications {

using Platform::Kits::Cloud::CloudArray;
using Platform::Kits::Cloud::CloudFields;
using Platform::Kits::Cloud::CloudValue;
using Platform::Kits::Cloud::FieldUpdate;
using Platform::Tasks::Task;

NotificationSettingsController::NotificationSettingsController(
    const NotificationSettingsSaveData& saveData,
    Platform::Kits::Notifications::NotificationPermission& permission,
    Platform::Kits::Cloud::DocumentStore documentStore,
    std::shared_ptr<Platform::Kits::Cloud::IPushMessaging> messaging,
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& userId,
    std::set<std::string> cloudNotificationIds)
    : permission(permission),
      userId(userId),
      hasSystemPermission(permission.IsGranted()),
      hasRequestedSystemPermission(saveData.HasRequestedSystemPermission),
      documentStore(std::move(documentStore)),
      messaging(std::move(messaging)),
      disallowedNotifications(saveData.DisallowedNotifications),
      cloudNotificationIds(std::move(cloudNotificationIds)) {
    // The parameter has been moved from, so the member is the one to test.
    if (!this->messaging) throw Platform::ArgumentNullException("messaging");
}

// The callbacks behind the allowed flags hold a raw this and raw flag pointers, so they are
// dropped before the members they use.
NotificationSettingsController::~NotificationSettingsController() { subscriptions.Dispose(); }

void NotificationSettingsController::Initialize() {
    tokenUpdate = UpdatePushTokenDocument();
    Platform::Tasks::Forget(tokenUpdate);
}

bool NotificationSettingsController::Contains(const std::string& id) const {
    const auto& items = disallowedNotifications.Items();
    return std::find(items.begin(), items.end(), id) != items.end();
}

bool NotificationSettingsController::Recompute(const std::string& id) const {
    return !Contains(id) && hasSystemPermission.Value();
}

Platform::Rx::IReadOnlyReactiveProperty<bool>&
NotificationSettingsController::IsNotificationAllowed(const std::string& id) {
    auto& cached = allowedNotificationsCache[id];
    if (cached) return *cached;
    cached = std::make_unique<Platform::Rx::ReactiveProperty<bool>>(Recompute(id));
    // The flag is owned through a unique_ptr in the cache, so this raw pointer stays good for the
    // two callbacks while the cache grows.
    auto* flag = cached.get();
    // Watching the count is enough, because the list is changed here only by adding or removing
    // one id, and either changes the count.
    subscriptions.Add(disallowedNotifications.ObserveCountChanged().Subscribe(
        [this, flag, id](const int&) { flag->Set(Recompute(id)); }));
    subscriptions.Add(
        hasSystemPermission.Subscribe([this, flag, id](const bool&) { flag->Set(Recompute(id)); }));
    return *flag;
}

void NotificationSettingsController::RequestSystemPermission() {
    auto task = RequestSystemPermissionAsync();
    Platform::Tasks::Forget(std::move(task));
}

Task<void> NotificationSettingsController::RequestSystemPermissionAsync() {
    // The focus callback is registered before the system is asked, so a focus change that follows
    // at once is not missed.
    Platform::Tasks::CompletionSource<void> focus;
    const int token =
        permission.SubscribeApplicationFocusGained([focus]() mutable { focus.TrySetResult(); });
    std::exception_ptr failure;
    try {
        if (hasRequestedSystemPermission.Value()) {
            permission.OpenSettingsPage();
        } else {
            permission.RequestPermission();
        }
        auto focused = focus.Task();
        // Neither call above gives an answer here. The application regaining focus is taken as the
        // sign that the player is done, and only then is the permission read again.
        co_await focused;
        hasSystemPermission.Set(permission.IsGranted());
    } catch (...) {
        // The failure is held back so that the callback is still unsubscribed, and is rethrown at
        // the end.
        failure = std::current_exception();
    }
    permission.Unsubscribe(token);
    // Set after a failure too, so the next request opens the settings page rather than asking
    // again.
    hasRequestedSystemPermission.Set(true);
    if (failure) std::rethrow_exception(failure);
}

CloudArray NotificationSettingsController::CloudOptOuts() const {
    CloudArray optOuts;
    // Ids outside cloudNotificationIds stay local: with a, b and c switched off and only b known
    // to the cloud, the result holds b alone.
    for (const auto& id : disallowedNotifications.Items()) {
        if (cloudNotificationIds.contains(id)) optOuts.emplace_back(id);
    }
    return optOuts;
}

void NotificationSettingsController::Allow(const std::string& notificationId) {
    auto task = AllowAsync(notificationId);
    Platform::Tasks::Forget(std::move(task));
}

void NotificationSettingsController::Disallow(const std::string& notificationId) {
    auto task = DisallowAsync(notificationId);
    Platform::Tasks::Forget(std::move(task));
}

// The id is taken by value because the coroutine can outlive the string that the caller of Allow
// passed by reference.
Task<void> NotificationSettingsController::AllowAsync(std::string notificationId) {
    const auto& items = disallowedNotifications.Items();
    const auto it = std::find(items.begin(), items.end(), notificationId);
    if (it == items.end()) {
        throw Platform::InvalidOperationException("Notification " + notificationId +
                                                  " is already allowed.");
    }
    // The distance from the start is the index, so the third item gives 2. It is used before
    // anything else changes the list.
    disallowedNotifications.RemoveAt(static_cast<int>(it - items.begin()));
    if (cloudNotificationIds.contains(notificationId)) {
        auto update = UpdateDisallowedTypes(
            {FieldUpdate::ArrayRemove("disallowedTypes", CloudArray{CloudValue(notificationId)})});
        lastCloudUpdate = update;
        co_await update;
    }
}

Task<void> NotificationSettingsController::DisallowAsync(std::string notificationId) {
    // Refusing a repeat keeps each added id in the list once. With a second copy, one Allow would
    // remove only one and the id would stay switched off.
    if (Contains(notificationId)) {
        throw Platform::InvalidOperationException("Notification " + notificationId +
                                                  " is not allowed.");
    }
    disallowedNotifications.Add(notificationId);
    if (cloudNotificationIds.contains(notificationId)) {
        auto update = UpdateDisallowedTypes(
            {FieldUpdate::ArrayUnion("disallowedTypes", CloudArray{CloudValue(notificationId)})});
        lastCloudUpdate = update;
        co_await update;
    }
}

Task<void> NotificationSettingsController::UpdateDisallowedTypes(std::vector<FieldUpdate> updates) {
    // Without a user there is no document to write; the first token write carries the
    // opt-outs made until then.
    const std::string user = userId.Value();
    if (user.empty()) co_return;
    const auto document = documentStore.Collection(CollectionId).Document(user);
    auto read = document.GetSnapshotAsync();
    const auto snapshot = co_await read;
    // An existing document gets only the single change. A new one gets the whole list, which
    // already contains the change: switching off b after a sends b alone to an existing document,
    // but a and b to a new one, if the cloud knows both.
    if (snapshot.Exists()) {
        auto write = document.UpdateAsync(std::move(updates));
        co_await write;
    } else {
        auto write =
            document.SetAsync(CloudFields{{"disallowedTypes", CloudValue(CloudOptOuts())}});
        co_await write;
    }
}

Task<void> NotificationSettingsController::WhenTrue(
    Platform::Rx::IReadOnlyReactiveProperty<bool>& flag) {
    // A flag that is already true ends the wait at once. Otherwise the first true value completes
    // it; the flag is held by reference and must outlive the wait.
    if (flag.Value()) co_return;
    Platform::Tasks::CompletionSource<void> became;
    auto subscription = flag.Subscribe([became](const bool& value) mutable {
        if (value) became.TrySetResult();
    });
    auto wait = became.Task();
    co_await wait;
    subscription.Dispose();
}

Task<void> NotificationSettingsController::WhenUserIdKnown() {
    // The same wait as WhenTrue, for the user id: an empty id means that no user is known yet, and
    // the first non-empty one completes it.
    if (!userId.Value().empty()) co_return;
    Platform::Tasks::CompletionSource<void> known;
    auto subscription = userId.Subscribe([known](const std::string& value) mutable {
        if (!value.empty()) known.TrySetResult();
    });
    auto wait = known.Task();
    co_await wait;
    subscription.Dispose();
}

Task<void> NotificationSettingsController::UpdatePushTokenDocument() {
    // Without cloud ids no token is fetched and no document is written.
    if (cloudNotificationIds.empty()) co_return;
    // The order matters: no token is fetched until the permission exists, so while it is withheld
    // the coroutine stays suspended here.
    auto permitted = WhenTrue(hasSystemPermission);
    co_await permitted;
    auto fetchToken = messaging->GetTokenAsync();
    const std::string token = co_await fetchToken;
    auto signedIn = WhenUserIdKnown();
    co_await signedIn;
    // The user id is read only after the wait, when one has become known.
    const auto document = documentStore.Collection(CollectionId).Document(userId.Value());
    auto read = document.GetSnapshotAsync();
    const auto snapshot = co_await read;
    if (snapshot.Exists()) {
        // The token is added to those already stored, and the stored opt-outs are left alone.
        auto write = document.UpdateAsync(std::vector<FieldUpdate>{
            FieldUpdate::ArrayUnion("tokens", CloudArray{CloudValue(token)})});
        co_await write;
    } else {
        CloudFields fields{{"tokens", CloudValue(CloudArray{CloudValue(token)})}};
        // Read after all the waits, so opt-outs made before a user was known are included. When
        // there are none, the new document holds only the token.
        const auto optOuts = CloudOptOuts();
        if (!optOuts.empty())
            fields = CloudFields{{"tokens", CloudValue(CloudArray{CloudValue(token)})},
                                 {"disallowedTypes", CloudValue(optOuts)}};
        auto write = document.SetAsync(std::move(fields));
        co_await write;
    }
}

}  // namespace Qor::Notifications
