/*
 * Checks the optional sign-in of the start-up and where the resulting cloud account id ends up. By
 * default no sign-in service is bound; with the project's switch set before Start, the id has to
 * reach the container, the crash reporter and the analytics file. The last test plants an older id
 * in the preferences and expects a migration record in the cloud database. Launches on the same
 * folder run one after the other, since a folder admits one game at a time.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/SignIn/ISignInService.h"
#include "common/SignIn/UserIdMigrationService.h"
#include "common/SignIn/UserIdUpdateService.h"
#include "platform/core/Culture.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/services/JsonLinesFile.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::Services::JsonLinesFile;
using Saving::Testing::SaveFolder;
using Saving::Testing::WriteRaw;
using Testing::Launch;

class ProjectSignIn : public ::testing::Test, protected SaveFolder {
protected:
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Starts a launch that signs in, with a crash reporter that keeps what it is told.
    void StartSigningIn(Launch& launch) {
        // The switch and the reporter are read during the start-up, so both are set before Start.
        launch.Project().installSignIn = true;
        launch.Project().crashReporter = crashes;
        launch.Start();
        ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    }

    // Shared with the project, so the test can still ask it what the start-up reported.
    std::shared_ptr<Platform::Kits::CrashReporting::RecordingCrashReporter> crashes =
        std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>();
};

// Without the switch neither the cloud nor the service that passes on user ids is bound, so
// nothing in the game may take them for granted.
TEST_F(ProjectSignIn, TheGamesStartUpSignsNobodyIn) {
    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_FALSE(launch.Container().HasValue<SignIn::ISignInService>());
    EXPECT_FALSE(launch.Container().HasValue<Platform::Kits::Cloud::LocalCloud>());
    EXPECT_FALSE(launch.Container().HasValue<SignIn::UserIdUpdateService>());
}

TEST_F(ProjectSignIn, SignsInWithTheGameServiceAndGivesTheCloudIdToTheReportsAndEvents) {
    Launch launch(dataFolder);
    StartSigningIn(launch);
    auto& container = launch.Container();
    auto signIn = container.Get<SignIn::ISignInService>();
    const std::string id = signIn->UserId().Value();
    ASSERT_FALSE(id.empty());
    EXPECT_FALSE(signIn->IsAnonymousUser().Value()) << "the game service's account";
    auto cloud = container.Get<Platform::Kits::Cloud::LocalCloud>();
    // The service's id and the account the cloud itself regards as signed in have to be the same
    // one.
    EXPECT_EQ(cloud->Auth()->CurrentUser()->UserId, id);
    // The id is also bound under a key of its own, so other parts can follow it without knowing
    // the sign-in service.
    EXPECT_EQ(container
                  .Get<Platform::Rx::IReadOnlyReactiveProperty<std::string>>(
                      BootstrapProjectInternal::CloudUserIdKey)
                  ->Value(),
              id);
    EXPECT_EQ(crashes->UserId(), id) << "the cloud account, not the game's own id";
    const auto lines = JsonLinesFile::ReadLines(folder / "analytics.jsonl");
    // Built as the complete line of the file: for an id abc it reads
    // {"kind":"user_id","value":"abc"}.
    const std::string cloudIdLine = R"({"kind":"user_id","value":")" + id + R"("})";
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::find(lines.begin(), lines.end(), cloudIdLine), lines.end());
    // The save keeps an id of its own, which signing in must not overwrite with the cloud's.
    EXPECT_NE(*launch.Project().SaveData()->MetaSaveData->SDKUserId, id);
}

TEST_F(ProjectSignIn, AnAccountChangeSinceTheLastLaunchIsRecordedForMigration) {
    // Written before the launch, as if an earlier one had signed in another account; the start-up
    // compares this id with the one it gets.
    WriteRaw((folder / "preferences.json").string(), R"({"UserMigrationSavedId": "old-account"})");
    std::string id;
    {
        // The inner scope ends this launch, which frees the folder's lock for the next one and
        // leaves the database to be read from its file.
        Launch launch(dataFolder);
        StartSigningIn(launch);
        id = launch.Container().Get<SignIn::ISignInService>()->UserId().Value();
    }
    // The record is filed under the new id and names the old one, so the new account can find
    // where it came from.
    const auto record =
        Qor::Testing::StoredDocument(folder / "cloud.db", "user-id-migrations/" + id);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(Platform::Kits::Cloud::ToJson(*record), R"({"previousUserId":"old-account"})");
    // The next launch signs in the same account: nothing more to record.
    Launch again(dataFolder);
    StartSigningIn(again);
    // The same id again shows that the account outlives the launch and that the folder is enough
    // to restore it.
    EXPECT_EQ(again.Container().Get<SignIn::ISignInService>()->UserId().Value(), id);
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
