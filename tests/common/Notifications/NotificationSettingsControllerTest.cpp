/*
 * Checks the settings controller against a scripted permission prompt and a local cloud, both
 * driven by hand. A notification counts as allowed when the system permission is granted and its
 * id is not in the disallowed list. For ids the server sends, the controller also keeps a per-user
 * cloud document with the device token and the opt-outs. The token write waits for both the
 * permission and a user id, so the tests vary the order in which these arrive and then run the
 * cloud loop until the pending task is done.
 */
#include "common/Notifications/NotificationSettingsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/Notifications/NotificationPermission.h"
#include "platform/services/Preferences.h"
#include "tests/platform/services/TempFolder.h"
#include "tests/support/Assertions.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Notifications {
namespace {

using Platform::Kits::Cloud::CloudArray;
using Platform::Kits::Cloud::CloudFields;
using Platform::Kits::Cloud::CloudValue;
using Platform::Kits::Notifications::NotificationPermission;
using Platform::Kits::Notifications::ScriptedPermissionPrompt;

// Holds the collaborators outside the controller, so a test can change the permission or the user
// id before or after construction, and can build a second controller over the same cloud state.
class NotificationSettingsControllerTest : public ::testing::Test {
protected:
    // The second argument is the set of ids that the server sends. By default it holds "events"
    // alone, so "daily" in these tests stands for a notification that stays local.
    std::unique_ptr<NotificationSettingsController> Make(NotificationSettingsSaveData saveData = {},
                                                         std::set<std::string> cloudIds = {
                                                             "events"}) {
        return std::make_unique<NotificationSettingsController>(
            saveData, permission, cloud.cloud->Documents(), cloud.cloud->Messaging(), userId,
            std::move(cloudIds));
    }
    // Reads the stored document straight from the cloud's database file instead of asking the
    // controller, so it shows what was really written. The result is empty when the user has no
    // document.
    std::optional<CloudFields> PushData() {
        return Testing::StoredDocument(cloud.DatabaseFile(), "push-data/" + userId.Value());
    }
    std::string Token() { return cloud.cloud->Messaging()->GetTokenAsync().Result(); }

    Platform::Services::Testing::TempFolder folder;
    Platform::Services::Preferences preferences{Platform::Services::Files(),
                                                folder / "preferences.json"};
    // The dialog takes the first permission request and the page takes the later ones. Keeping
    // them as two prompts lets a test answer one without touching the other.
    std::shared_ptr<ScriptedPermissionPrompt> dialog = std::make_shared<ScriptedPermissionPrompt>();
    std::shared_ptr<ScriptedPermissionPrompt> page = std::make_shared<ScriptedPermissionPrompt>();
    NotificationPermission permission{preferences, dialog, page};
    Testing::LocalCloudFixture cloud;
    // Starts as an empty string, which the controller treats as no signed-in user.
    Platform::Rx::ReactiveProperty<std::string> userId;
};

TEST_F(NotificationSettingsControllerTest, WithoutPermissionEveryFlagIsFalse) {
    auto controller = Make({{"daily"}, false, true});  // the saved permission flag is not used
    auto& daily = controller->IsNotificationAllowed("daily");
    auto& events = controller->IsNotificationAllowed("events");
    EXPECT_FALSE(daily.Value());
    EXPECT_FALSE(events.Value());
    // Asking again for an id returns the same property object, so callers may keep the reference
    // and watch it.
    EXPECT_EQ(&controller->IsNotificationAllowed("events"), &events);

    // The dialog now answers inside the request itself, so the flags can be checked on the next
    // lines without a separate Answer call.
    dialog->SetAnswerAtOnce(true);
    controller->RequestSystemPermission();
    EXPECT_TRUE(controller->HasSystemPermission().Value());
    // The permission alone is not enough here: "daily" came in on the saved disallowed list and
    // stays false until Allow takes it off.
    EXPECT_FALSE(daily.Value());
    EXPECT_TRUE(events.Value());
    controller->Allow("daily");
    EXPECT_TRUE(daily.Value());
}

TEST_F(NotificationSettingsControllerTest, TheSecondRequestOpensTheSettingsPage) {
    auto controller = Make();
    controller->RequestSystemPermission();
    EXPECT_TRUE(dialog->IsOpen());
    // An open dialog does not yet count as a request made. The flag turns true with the answer,
    // even when that answer is a refusal.
    EXPECT_FALSE(controller->HasRequestedSystemPermission().Value());
    dialog->Answer(false);
    EXPECT_TRUE(controller->HasRequestedSystemPermission().Value());
    EXPECT_FALSE(controller->HasSystemPermission().Value());

    controller->RequestSystemPermission();
    // The request count stays at 1 because the second call went to the settings page instead of
    // the dialog.
    EXPECT_EQ(permission.RequestCount(), 1);
    EXPECT_EQ(permission.SettingsPageOpenCount(), 1);
    page->Answer(true);
    EXPECT_TRUE(controller->HasSystemPermission().Value());
}

TEST_F(NotificationSettingsControllerTest, AllowAndDisallowRefuseRepeatsWithExactTexts) {
    auto controller = Make();
    Platform::LogCapture log;
    // Nothing is disallowed at the start, so this first Allow is already a repeat and gives the
    // first error. Of the two Disallow calls below, the first adds the id and the second gives the
    // other error.
    controller->Allow("daily");
    controller->Disallow("daily");
    controller->Disallow("daily");
    // The refused second Disallow must not add the id twice.
    EXPECT_EQ(controller->DisallowedNotifications().Items(), (std::vector<std::string>{"daily"}));
    const auto errors = log.Messages(Platform::LogLevel::Exception);
    ASSERT_EQ(errors.size(), 2U);
    EXPECT_EQ(errors[0], "Notification daily is already allowed.");
    EXPECT_EQ(errors[1], "Notification daily is not allowed.");
}

TEST_F(NotificationSettingsControllerTest, TheFirstTokenCreatesAOneElementTokensArray) {
    userId.Set(cloud.SignInAnonymously());
    dialog->SetAnswerAtOnce(true);
    // The permission is granted before the controller exists and the user is signed in, so
    // Initialize has nothing left to wait for.
    permission.RequestPermission();
    auto controller = Make();
    controller->Initialize();
    cloud.loop.RunUntil([&] { return controller->TokenUpdate().IsCompleted(); });
    ASSERT_TRUE(controller->TokenUpdate().IsCompletedSuccessfully());
    // The whole document is compared, so this also proves that no disallowedTypes field is written
    // when nothing was opted out.
    EXPECT_EQ(PushData(), (CloudFields{{"tokens", CloudValue(CloudArray{CloudValue(Token())})}}));

    // A later construction adds the token only when it is new.
    auto again = Make();
    again->Initialize();
    cloud.loop.RunUntil([&] { return again->TokenUpdate().IsCompleted(); });
    EXPECT_EQ(PushData(), (CloudFields{{"tokens", CloudValue(CloudArray{CloudValue(Token())})}}));
}

TEST_F(NotificationSettingsControllerTest, AnEarlyOptOutSurvivesTheFirstWrite) {
    userId.Set(cloud.SignInAnonymously());
    auto controller = Make();
    controller->Initialize();  // waits for the permission
    controller->Disallow("events");
    controller->Disallow("daily");  // not server-sent: local only
    // The opt-out is written although the permission is still missing; the token write alone waits
    // for it.
    cloud.loop.RunUntil([&] { return controller->LastCloudUpdate().IsCompleted(); });
    EXPECT_EQ(PushData(),
              (CloudFields{{"disallowedTypes", CloudValue(CloudArray{CloudValue("events")})}}));

    dialog->SetAnswerAtOnce(true);
    controller->RequestSystemPermission();
    cloud.loop.RunUntil([&] { return controller->TokenUpdate().IsCompleted(); });
    ASSERT_TRUE(controller->TokenUpdate().IsCompletedSuccessfully());
    // The token write must merge into the document. Replacing the document would lose the opt-out
    // stored before it.
    EXPECT_EQ(PushData(),
              (CloudFields{{"disallowedTypes", CloudValue(CloudArray{CloudValue("events")})},
                           {"tokens", CloudValue(CloudArray{CloudValue(Token())})}}));
    controller->Allow("events");
    cloud.loop.RunUntil([&] { return controller->LastCloudUpdate().IsCompleted(); });
    // Allowing the last disallowed id leaves an empty array in the document; the field itself is
    // not removed.
    EXPECT_EQ(PushData(), (CloudFields{{"disallowedTypes", CloudValue(CloudArray{})},
                                       {"tokens", CloudValue(CloudArray{CloudValue(Token())})}}));
}

TEST_F(NotificationSettingsControllerTest, NoWritesWhileTheUserIdIsEmpty) {
    dialog->SetAnswerAtOnce(true);
    permission.RequestPermission();
    auto controller = Make();
    controller->Initialize();
    controller->Disallow("events");
    // A few frames give a wrongly started write the chance to finish before the check that the
    // token update is still pending.
    cloud.loop.RunFrames(3);
    EXPECT_FALSE(controller->TokenUpdate().IsCompleted());
    // The token write waits for the user and carries the opt-out made meanwhile.
    userId.Set(cloud.SignInAnonymously());
    cloud.loop.RunUntil([&] { return controller->TokenUpdate().IsCompleted(); });
    ASSERT_TRUE(controller->TokenUpdate().IsCompletedSuccessfully());
    EXPECT_EQ(PushData(),
              (CloudFields{{"tokens", CloudValue(CloudArray{CloudValue(Token())})},
                           {"disallowedTypes", CloudValue(CloudArray{CloudValue("events")})}}));
}

TEST_F(NotificationSettingsControllerTest, WithoutServerSentIdsTheCloudIsNeverTouched) {
    userId.Set(cloud.SignInAnonymously());
    dialog->SetAnswerAtOnce(true);
    permission.RequestPermission();
    // Both arguments are spelled out because the default set would make "events" server-sent.
    auto controller = Make({}, {});
    controller->Initialize();
    controller->Disallow("events");
    cloud.loop.RunFrames(3);
    // With nothing to register, the token task ends as a success instead of staying pending, so
    // code that waits for it does not hang.
    EXPECT_TRUE(controller->TokenUpdate().IsCompletedSuccessfully());
    EXPECT_FALSE(PushData().has_value());
}

}  // namespace
}  // namespace Qor::Notifications
