/*
 * Starts the project against a temporary save folder and checks how the terms scene, the consent
 * form and the notification badges behave on the way to a finished start-up. A test builds a
 * Launch over dataFolder, changes its Project() before Begin or Start, and then advances it in
 * frames. Tests that must look at a start-up while it waits call Begin and count frames
 * themselves; the others let Start carry it through. State passes from one launch to the next
 * through the save folder, so tests with two launches close the first in a block before opening
 * the second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/Inventory/IInventory.h"
#include "common/NotificationBadges/INotificationBadgeController.h"
#include "common/NotificationBadges/NotificationBadgeControllerReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/kits/Consent/LocalConsentInformation.h"
#include "platform/kits/Consent/ScriptedConsentForms.h"
#include "platform/serialization/BinarySerializer.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "project/Domain/Constants/ItemIds.h"
#include "tests/platform/serialization/HexBytes.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using AcceptTermsOfService::AcceptTermsOfServiceController;
using AcceptTermsOfService::TermsOfServicePrompt;
using Platform::Kits::Consent::ConsentChoice;
using Saving::Testing::SaveFolder;
using Testing::Launch;

constexpr const char* TermsScene = "s_AcceptTerms";

class StartupTerms : public ::testing::Test, protected SaveFolder {
protected:
    // Builds a new object over the same file on each call, so a check made after a launch reads
    // the file and not values held since before it.
    Platform::Services::Preferences Preferences() const {
        return Platform::Services::Preferences(Platform::Services::Files(),
                                               folder.Path() / "preferences.json");
    }
    // One object has to take both the SetInt and the Save: calling Preferences() twice would set
    // the value on one object and save another.
    void StoreAccepted(int value) {
        auto preferences = Preferences();
        preferences.SetInt(AcceptTermsOfServiceController::AcceptedKey, value);
        preferences.Save();
    }
    // An absent scene and one that is still loading both count as not shown.
    static bool TermsShown(Launch& launch) {
        const auto scene = launch.engine.GetScene(TermsScene);
        return scene.IsValid() && scene.IsLoaded();
    }
    // Only direct children of the root nodes are searched. Without a child named "Accept" nothing
    // is pressed and nothing fails here, and a child of that name must carry a Button because the
    // component is used unchecked.
    static void PressAccept(Launch& launch) {
        for (Platform::Engine::Node* root : launch.engine.GetScene(TermsScene).RootNodes())
            for (Platform::Engine::Node* child : root->Children())
                if (child->Name() == "Accept")
                    child->GetComponent<Platform::UI::Button>()->InvokeClick();
    }
    static void Frames(Launch& launch, int count) {
        for (int i = 0; i < count; ++i) launch.Frame();
    }

    // Being a fixture member, the capture is in place before the test body builds its Launch, so
    // messages from the whole start-up are in it.
    Platform::LogCapture log;
};

// The parameter is the value stored before the first launch; 0 stands for no stored value.
class StartupTermsNotAccepted : public StartupTerms, public ::testing::WithParamInterface<int> {};

TEST_P(StartupTermsNotAccepted, TheTermsSceneShowsUntilThePlayerAccepts) {
    // With 0 the key stays absent, which is the state of a new player, instead of being written as
    // 0.
    if (GetParam() != 0) StoreAccepted(GetParam());
    {
        Launch launch(dataFolder);
        launch.Project().termsOfServicePrompt = TermsOfServicePrompt::AskThePlayer;
        // The consent form comes before the terms, so it is switched off here to leave the terms
        // as the only thing waiting for an answer.
        launch.Project().consentSettings.formRequired = false;
        launch.Begin();
        Frames(launch, 300);
        EXPECT_FALSE(launch.runner->IsBootstrapped().Value());
        // Stops the test here if the scene is absent, since PressAccept walks its root nodes.
        ASSERT_TRUE(TermsShown(launch));
        EXPECT_EQ(launch.runner->RetryCount().Value(), 0);  // the runner's countdown never starts
        PressAccept(launch);
        launch.RunUntilStarted();
        EXPECT_TRUE(launch.runner->IsBootstrapped().Value());
        Frames(launch, 3);  // the scene's unload takes its frame
        EXPECT_FALSE(launch.engine.GetScene(TermsScene).IsValid());
    }
    EXPECT_EQ(Preferences().GetInt(AcceptTermsOfServiceController::AcceptedKey), 1);
    // The next launch passes at once.
    Launch next(dataFolder);
    // The prompt setting belongs to one Launch and is not saved. Without it this launch would run
    // without a player and would pass whatever was stored.
    next.Project().termsOfServicePrompt = TermsOfServicePrompt::AskThePlayer;
    next.Start(300);  // no scene: done in a few frames
    EXPECT_TRUE(next.runner->IsBootstrapped().Value());
    EXPECT_FALSE(next.engine.GetScene(TermsScene).IsValid());
}

// The 2 shows that acceptance means exactly 1: another non-zero value still brings up the scene
// and is replaced by 1.
INSTANTIATE_TEST_SUITE_P(Stored, StartupTermsNotAccepted, ::testing::Values(0, 2));

TEST_F(StartupTerms, AStoredAcceptanceSkipsTheScene) {
    StoreAccepted(1);
    Launch launch(dataFolder);
    launch.Project().termsOfServicePrompt = TermsOfServicePrompt::AskThePlayer;
    launch.Start();
    EXPECT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_FALSE(launch.engine.GetScene(TermsScene).IsValid());
}

TEST_F(StartupTerms, ARunWithoutAPlayerStartsAndStoresNoAcceptance) {
    {
        Launch launch(dataFolder);  // the test launch runs without a player
        launch.Start();
        EXPECT_TRUE(launch.runner->IsBootstrapped().Value());
        EXPECT_FALSE(launch.engine.GetScene(TermsScene).IsValid());
        // Nobody answered the consent form: nothing may be collected.
        EXPECT_FALSE(launch.Container()
                         .Get<Platform::Kits::Consent::IDataCollectionConsent>()
                         ->IsDataCollectionAllowed());
    }
    // Checks for the key and not its value, because even a stored 0 would be an answer nobody
    // gave.
    EXPECT_FALSE(Preferences().HasKey(AcceptTermsOfServiceController::AcceptedKey));
    EXPECT_FALSE(Preferences().HasKey(Platform::Kits::Consent::LocalConsentInformation::ChoiceKey));
}

TEST_F(StartupTerms, TheConsentFormComesBeforeTheTermsAndItsAnswerOpensTheGate) {
    auto forms = std::make_shared<Platform::Kits::Consent::ScriptedConsentForms>();
    Launch launch(dataFolder);
    launch.Project().termsOfServicePrompt = TermsOfServicePrompt::AskThePlayer;
    // The test keeps its own pointer to the forms so that it can answer while the launch is
    // waiting.
    launch.Project().consentForms = forms;
    launch.Begin();
    Frames(launch, 200);
    EXPECT_EQ(forms->Pending(), 1u);
    EXPECT_FALSE(TermsShown(launch));
    forms->Choose(ConsentChoice::Granted);
    Frames(launch, 5);
    ASSERT_TRUE(TermsShown(launch));
    PressAccept(launch);
    launch.RunUntilStarted();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_TRUE(launch.Container()
                    .Get<Platform::Kits::Consent::IDataCollectionConsent>()
                    ->IsDataCollectionAllowed());
}

TEST_F(StartupTerms, AConsentUpdateErrorIsLoggedAndTheStartUpGoesOn) {
    Launch launch(dataFolder);
    launch.Project().consentSettings.updateError =
        Platform::Kits::Consent::ConsentError{3, "The consent service did not answer"};
    launch.Start();
    EXPECT_TRUE(launch.runner->IsBootstrapped().Value());
    const auto errors = log.Messages(Platform::LogLevel::Error);
    // Counts this one text, built as "code : message", so other errors in the log don't matter but
    // a repeated report fails.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), "3 : The consent service did not answer"),
              1);
}

// --- the badges ---

TEST_F(StartupTerms, TheBadgesComeFromTheSavedPingsAndTheNewRecordIsSixBytes) {
    Launch launch(dataFolder);
    launch.Start();
    const auto& record = *launch.Project().SaveData()->NotificationBadgeSaveData;
    EXPECT_EQ(Tests::HexText(Platform::Serialization::Serialize(record)), "01 04 00 00 00 00");
    const auto badges = launch.Container().Get<NotificationBadges::INotificationBadgeController>();
    const auto holder =
        launch.Container()
            .GetReactiveAsset<NotificationBadges::NotificationBadgeControllerReactiveAsset>();
    EXPECT_EQ(holder->Value(), badges);
}

TEST_F(StartupTerms, GearKeysAvailableIsOnFromOneKeyAndAPingSurvivesALaunch) {
    {
        Launch launch(dataFolder);
        launch.Start();
        launch.Frame();
        const auto badges =
            launch.Container().Get<NotificationBadges::INotificationBadgeController>();
        auto inventory = launch.Container().Get<Items::IInventory>();
        const std::string keys(ItemIds::GearChestKeys);
        // Takes out whatever number of keys the new save begins with, so the checks start from
        // zero and don't depend on the starting inventory.
        inventory->TryRemove(keys, inventory->GetItemAmount(keys).Value());
        EXPECT_FALSE(badges->GetIsActive("GearKeysAvailable").Value());
        inventory->Add(keys, BigDouble(1.0));
        // No frame runs between the Add and this check, so the badge has to follow the inventory
        // at once.
        EXPECT_TRUE(badges->GetIsActive("GearKeysAvailable").Value());
        EXPECT_EQ(badges->GetAmount("GearKeysAvailable").Value(), 1);
        badges->Ping("Shop");
        launch.Frame();
    }
    Launch next(dataFolder);
    next.Start();
    const auto badges = next.Container().Get<NotificationBadges::INotificationBadgeController>();
    EXPECT_TRUE(badges->GetIsPinged("Shop").Value());
    EXPECT_TRUE(badges->GetIsActive("GearKeysAvailable").Value());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
