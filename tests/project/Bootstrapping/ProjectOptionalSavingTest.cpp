/*
 * Covers the parts of saving that a normal start-up leaves out: the backup file, the cloud save
 * and the debug menu. The first test shows that they are absent by default; the others start the
 * game and then call the project's matching install method on the running launch. The cloud tests
 * also have to switch on sign-in before Start, because the cloud document is filed under the
 * signed-in user's id. Results are read back from the files and the cloud database as well as from
 * the container.
 */
#include "project/Configuration/GameConfigurationAssets.h"
// (first: its headers name the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/Inventory/IInventory.h"
#include "common/SignIn/ISignInService.h"
#include "platform/core/Culture.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "platform/tasks/Forget.h"
#include "project/Bootstrapping/BootstrapScene.h"
#include "project/DebugMenu/DebugMenu.h"
#include "project/Domain/Saving/BackupSaveDataController.h"
#include "project/Domain/Saving/GameSaveDataController.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Saving::Testing::SaveFolder;
using Testing::Launch;

class ProjectOptionalSaving : public ::testing::Test, protected SaveFolder {
protected:
    void TearDown() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }
};

TEST_F(ProjectOptionalSaving, TheGamesStartUpInstallsNoneOfThem) {
    Launch launch(dataFolder);
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    // A few frames give the save controller time to write, so that a backup would have appeared if
    // one were installed.
    for (int i = 0; i < 5; ++i) launch.Frame();
    EXPECT_FALSE(launch.Container().HasValue<Saving::BackupSaveDataController>());
    // The save controller itself is bound in a normal start-up; what is missing is its connection
    // to the cloud.
    EXPECT_FALSE(launch.Container().Get<Saving::GameSaveDataController>()->IsCloudConnected());
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    EXPECT_FALSE(launch.engine.IsSceneRegistered("s_DebugMenu"));
#if QOR_DEBUG_MENU
    // Compiled just where the debug menu is built in, while the scene check above holds in both
    // builds.
    EXPECT_FALSE(launch.Container().HasValue<DebugControls::DebugMenu>());
#endif
}

// Installing the backup copies nothing by itself, even though a save may already exist; the copy
// comes with the next write.
TEST_F(ProjectOptionalSaving, AfterTheStartUpTheBackupCopiesTheNextWrite) {
    Launch launch(dataFolder);
    launch.Start();
    launch.Project().InstallBackupSaveData();
    EXPECT_FALSE(std::filesystem::exists(BackupFile()));
    // The save runs as a task nobody waits for, so the frames below are what carries it and the
    // copy to their end.
    Platform::Tasks::Forget(launch.Container().Get<Saving::GameSaveDataController>()->SaveToDisk());
    launch.Frame();
    launch.Frame();
    ASSERT_TRUE(std::filesystem::exists(BackupFile()));
    // Both files are compared in their raw form, so the backup has to be an exact copy and not
    // just an equal game.
    EXPECT_EQ(Saving::Testing::ReadRaw(BackupFile()), Saving::Testing::ReadRaw(SaveFile()));
}

TEST_F(ProjectOptionalSaving, TheCloudSaveUploadsTheGameOnceTheSignedInCopyHasBeenRead) {
    Launch launch(dataFolder);
    launch.Project().installSignIn = true;
    launch.Start();
    launch.Project().InstallCloudSave();
    // Reading the cloud copy and uploading the game take place over later frames, not inside the
    // install call.
    for (int i = 0; i < 10; ++i) launch.Frame();
    const auto controller = launch.Container().Get<Saving::GameSaveDataController>();
    EXPECT_TRUE(controller->HasCloudSaveBeenLoaded());
    const std::string id = launch.Container().Get<SignIn::ISignInService>()->UserId().Value();
    ASSERT_FALSE(id.empty());
    // Read from the database file under "cloud-saves/" plus the id, so the check sees what was
    // stored and not what the controller believes it sent.
    const auto document = Qor::Testing::StoredDocument(folder / "cloud.db", "cloud-saves/" + id);
    ASSERT_TRUE(document.has_value());
    const auto text = document->Find("json");
    ASSERT_NE(text, nullptr);
    const auto copy = Saving::GameSaveDataController::DecodeCloudSave(text->AsText(), id);
    // The game's own id inside the decoded copy ties the upload to this very game.
    EXPECT_EQ(copy->MetaSaveData->SDKUserId, launch.Project().SaveData()->MetaSaveData->SDKUserId);
}

// When the cloud copy wins, the running game is not patched in place: the start-up runs again and
// loads the copy, which then also lies in the local save.
TEST_F(ProjectOptionalSaving, ACloudCopyWithMorePlayTimeStartsTheGameAgainOnIt) {
    Launch launch(dataFolder);
    launch.Project().installSignIn = true;
    BootstrapSceneSettings bootstrap;
    bootstrap.runner = launch.runner;
    bootstrap.unloadLoadingSceneDelayInSeconds = 0;
    BootstrapScene::Register(launch.engine, bootstrap);
    launch.Start();
    const std::string id = launch.Container().Get<SignIn::ISignInService>()->UserId().Value();
    ASSERT_FALSE(id.empty());
    Saving::GameSaveData copy;
    // Creates the nested parts of the save, which the next lines write through; it has to come
    // first.
    copy.CreateIfNull();
    // A million seconds is more than eleven days, far above what a game started a moment ago can
    // have played, so the comparison by play time must favour the copy.
    copy.MetaSaveData->TotalPlaytimeSeconds = 1e6;
    copy.MetaSaveData->SessionCount = 5;  // not a first launch: no starting inventory
    copy.InventorySaveData->ItemAmountsPerUniqueId.Add("soft-currency", BigDouble(777));
    const auto cloud = launch.Container().Get<Platform::Kits::Cloud::LocalCloud>();
    // Stored before the cloud save is installed, so that its first read finds the copy.
    Platform::Tasks::Forget(
        cloud->ServerDocuments()
            .Collection("cloud-saves")
            .Document(id)
            .SetAsync({{"json", Platform::Kits::Cloud::CloudValue(
                                    Saving::GameSaveDataController::EncodeCloudSave(copy))}}));
    // The flag is already true at this point, so it cannot show a restart; a container other than
    // this one can.
    const auto before = launch.runner->GetContainer();
    launch.Project().InstallCloudSave();
    // Waits for both conditions, for at most 3000 steps of 1/60 second, which is 50 seconds of
    // game time.
    launch.engine.RunUntil(
        [&] {
            return launch.runner->IsBootstrapped().Value() &&
                   launch.runner->GetContainer() != before;
        },
        1.0f / 60.0f, 3000);
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    ASSERT_NE(launch.runner->GetContainer(), before) << "the start-up ran again";
    EXPECT_EQ(
        launch.Project().SaveData()->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"),
        BigDouble(777));
    // Checked on disk too, since a copy taken over in memory alone would be lost at the next
    // launch.
    const auto file =
        serializer->DeserializeFrom<std::shared_ptr<Saving::GameSaveData>>(SaveFile());
    EXPECT_EQ(file->InventorySaveData->ItemAmountsPerUniqueId.At("soft-currency"), BigDouble(777));
}

#if QOR_DEBUG_MENU
TEST_F(ProjectOptionalSaving, TheDebugMenuWorksOnTheGamesInventoryAndRegistersItsScene) {
    Launch launch(dataFolder);
    launch.Start();
    launch.Project().InstallBackupSaveData();
    launch.Project().InstallDebugMenu();
    ASSERT_TRUE(launch.engine.IsSceneRegistered("s_DebugMenu"));
    const auto menu = launch.Container().Get<DebugControls::DebugMenu>();
    const auto inventory = launch.Container().Get<Items::IInventory>();
    // The starting amount is read first, so the check does not depend on what a new game is given.
    const BigDouble before = inventory->GetItem("hard-currency")->Amount();
    // The menu takes its amount as text, as typed into a field; "5" has to arrive in the inventory
    // as the number 5.
    menu->inventory->amount = "5";
    menu->inventory->AddItem("hard-currency");
    EXPECT_EQ(inventory->GetItem("hard-currency")->Amount(), before + BigDouble(5));
}
#endif

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
