#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::Platform::Kits::Notifications {

// The system's permission dialog for posting notifications: in the window a dialog drawn by the
// UI layer, in tests a scripted stand-in. Show calls `closed` once, with the player's answer,
// when the dialog has closed (it may be before Show returns).
class IPermissionDialog {
public:
    virtual ~IPermissionDialog() = default;
    virtual void Show(std::function<void(bool granted)> closed) = 0;
};

// The system's page of the application's settings, where the player may switch notifications on
// or off. Open calls `closed` once with the permission as the player left it.
class ISettingsPage {
public:
    virtual ~ISettingsPage() = default;
    virtual void Open(std::function<void(bool granted)> closed) = 0;
};

// The permission to post notifications on a desktop. The answer is a flag stored in the
// preferences under "NOTIFICATIONS_PERMISSION_GRANTED" (missing means not granted), saved when
// it changes. RequestPermission shows the dialog and OpenSettingsPage the settings page; when
// either closes the flag takes the answer and the application regains focus: the listeners of
// ApplicationFocusGained hear of it after the flag is stored. Main thread only.
class NotificationPermission {
public:
    static constexpr const char* PreferenceKey = "NOTIFICATIONS_PERMISSION_GRANTED";

    // ArgumentNullException "dialog" / "settingsPage" for a missing one. The preferences must
    // outlive the permission.
    NotificationPermission(Services::Preferences& preferences,
                           std::shared_ptr<IPermissionDialog> dialog,
                           std::shared_ptr<ISettingsPage> settingsPage);

    bool IsGranted() const;
    void RequestPermission();
    void OpenSettingsPage();
    int RequestCount() const noexcept { return requestCount; }
    int SettingsPageOpenCount() const noexcept { return settingsPageOpenCount; }

    // Tells the listeners that the application has gained focus.
    void RaiseApplicationFocusGained();
    int SubscribeApplicationFocusGained(std::function<void()> listener);
    void Unsubscribe(int token);

private:
    void Closed(bool granted);

    Services::Preferences& preferences;
    std::shared_ptr<IPermissionDialog> dialog;
    std::shared_ptr<ISettingsPage> settingsPage;
    std::map<int, std::function<void()>> listeners;
    int nextToken = 1;
    int requestCount = 0;
    int settingsPageOpenCount = 0;
};

// The dialog and settings page of tests and headless runs. Each keeps the last `closed` open
// until Answer; while AnswerAtOnce is set it answers at once with `answer`.
class ScriptedPermissionPrompt final : public IPermissionDialog, public ISettingsPage {
public:
    void Show(std::function<void(bool granted)> closed) override { Take(std::move(closed)); }
    void Open(std::function<void(bool granted)> closed) override { Take(std::move(closed)); }

    void SetAnswerAtOnce(bool granted) {
        answerAtOnce = true;
        answer = granted;
    }
    bool IsOpen() const noexcept { return static_cast<bool>(pending); }
    // Closes the open prompt with `granted`; nothing when none is open.
    void Answer(bool granted) {
        if (!pending) return;
        auto closed = std::move(pending);
        pending = nullptr;
        closed(granted);
    }

private:
    void Take(std::function<void(bool)> closed) {
        if (answerAtOnce) {
            closed(answer);
        } else {
            pending = std::move(closed);
        }
    }
    std::function<void(bool)> pending;
    bool answerAtOnce = false;
    bool answer = false;
};

}  // namespace Qor::Platform::Kits::Notifications
