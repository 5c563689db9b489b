/*
 * Keeps the notification permission as a stored flag and changes it through two prompts, a dialog
 * and a settings page. Both hand their answer to the same closing step, which stores the flag if
 * it differs and then tells the focus listeners, so a listener that asks for the permission sees
 * the new value.
 */
#include "platform/kits/Notifications/NotificationPermission.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/services/Preferences.h"

namespace Qor::Platform::Kits::Notifications {

NotificationPermission::NotificationPermission(Services::Preferences& preferences,
                                               std::shared_ptr<IPermissionDialog> dialog,
                                               std::shared_ptr<ISettingsPage> settingsPage)
    : preferences(preferences), dialog(std::move(dialog)), settingsPage(std::move(settingsPage)) {
    if (!this->dialog) throw ArgumentNullException("dialog");
    if (!this->settingsPage) throw ArgumentNullException("settingsPage");
}

bool NotificationPermission::IsGranted() const { return preferences.GetInt(PreferenceKey) == 1; }

void NotificationPermission::RequestPermission() {
    // Counted before the dialog is shown, because the answer and its listeners may run before Show
    // returns.
    ++requestCount;
    // The callback captures this, so the object must still exist when the dialog closes.
    dialog->Show([this](bool granted) { Closed(granted); });
}

void NotificationPermission::OpenSettingsPage() {
    ++settingsPageOpenCount;
    settingsPage->Open([this](bool granted) { Closed(granted); });
}

void NotificationPermission::Closed(bool granted) {
    // A denial while no flag is stored writes nothing, yet the listeners are still told.
    if (granted != IsGranted()) {
        preferences.SetInt(PreferenceKey, granted ? 1 : 0);
        preferences.Save();
    }
    RaiseApplicationFocusGained();
}

void NotificationPermission::RaiseApplicationFocusGained() {
    // The copy lets a listener subscribe or unsubscribe during the loop; such changes count from
    // the next call.
    const auto current = listeners;
    for (const auto& [token, listener] : current) listener();
}

int NotificationPermission::SubscribeApplicationFocusGained(std::function<void()> listener) {
    if (!listener) throw ArgumentNullException("listener");
    const int token = nextToken++;
    listeners.emplace(token, std::move(listener));
    return token;
}

void NotificationPermission::Unsubscribe(int token) { listeners.erase(token); }

}  // namespace Qor::Platform::Kits::Notifications
