/*
 * Checks a notification permission that is asked for through a dialog, can be changed on a
 * settings page and is kept in the preferences. Both prompts are scripted objects the tests answer
 * by hand. An answer from either one first updates the stored flag and then raises the focus
 * event, so listeners find the new value.
 */
#include "platform/kits/Notifications/NotificationPermission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/Preferences.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Kits::Notifications {
namespace {

using Services::Testing::TempFolder;

class NotificationPermissionTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::filesystem::path file = folder / "preferences.json";
    // Each member from here on is built from those above it, so this order has to stay: the folder
    // and file come before the preferences, and the permission comes last.
    Services::Preferences preferences{Services::Files(), file};
    std::shared_ptr<ScriptedPermissionPrompt> dialog = std::make_shared<ScriptedPermissionPrompt>();
    std::shared_ptr<ScriptedPermissionPrompt> page = std::make_shared<ScriptedPermissionPrompt>();
    NotificationPermission permission{preferences, dialog, page};
};

TEST_F(NotificationPermissionTest, TheDialogsAnswerIsStoredBeforeFocusReturns) {
    // The listener records what the permission says at the moment focus returns. A single true
    // therefore proves that the flag was set before the event was raised.
    std::vector<bool> seenAtFocus;
    permission.SubscribeApplicationFocusGained(
        [&] { seenAtFocus.push_back(permission.IsGranted()); });
    EXPECT_FALSE(permission.IsGranted());
    permission.RequestPermission();
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(seenAtFocus.empty());
    dialog->Answer(true);
    EXPECT_EQ(seenAtFocus, (std::vector<bool>{true}));
    EXPECT_EQ(permission.RequestCount(), 1);
    // The flag is saved: the next run finds it.
    Services::Preferences reopened(Services::Files(), file);
    EXPECT_EQ(reopened.GetInt(NotificationPermission::PreferenceKey), 1);
}

TEST_F(NotificationPermissionTest, TheSettingsPageCanTakeThePermissionBack) {
    // With the dialog answering at once, the request is over before the listener below is added,
    // and only the settings page can add to its count.
    dialog->SetAnswerAtOnce(true);
    permission.RequestPermission();
    int focus = 0;
    const int token = permission.SubscribeApplicationFocusGained([&] { ++focus; });
    permission.OpenSettingsPage();
    EXPECT_TRUE(page->IsOpen());
    page->Answer(false);
    EXPECT_FALSE(permission.IsGranted());
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(permission.SettingsPageOpenCount(), 1);
    permission.Unsubscribe(token);
    // Raising the event by hand after unsubscribing shows that the listener is really detached:
    // the count stays at 1.
    permission.RaiseApplicationFocusGained();
    EXPECT_EQ(focus, 1);
}

TEST_F(NotificationPermissionTest, RefusesMissingPrompts) {
    // Gives back the parameter name from the exception, or a fixed text if nothing was thrown, so
    // a missing check fails the comparison with a readable message.
    const auto paramOf = [&](std::shared_ptr<IPermissionDialog> d,
                             std::shared_ptr<ISettingsPage> p) {
        try {
            NotificationPermission made(preferences, std::move(d), std::move(p));
        } catch (const ArgumentNullException& error) {
            return error.ParamName();
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(paramOf(nullptr, page), "dialog");
    EXPECT_EQ(paramOf(dialog, nullptr), "settingsPage");
}

}  // namespace
}  // namespace Qor::Platform::Kits::Notifications
