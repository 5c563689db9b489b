/*
 * Tests the start-up of the social kit and the logging of purchases to it. The bootstrap step
 * initialises the kit unless that is already done, then activates the app; if initialisation
 * fails, it logs an error and skips the activation. A separate listener passes successful
 * purchases from the purchase manager to the kit, from its Initialize until its Dispose. The
 * recording kit turns calls into text lines and can also write them to a file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/InAppPurchases/ConsumableInAppPurchase.h"
#include "common/InAppPurchases/InAppPurchaseManager.h"
#include "common/SDKs/Social/SocialSDK.h"
#include "platform/core/Log.h"
#include "platform/kits/CrashReporting/ICrashReporter.h"
#include "platform/kits/Social/SocialKit.h"
#include "platform/kits/Store/LocalStore.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/tasks/FrameLoop.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::SDKs::Social {
namespace {

using Lines = std::vector<std::string>;
using Platform::Kits::Social::RecordingSocialKit;

class SocialBootstrap : public ::testing::Test {
protected:
    // Captures the log for the whole life of the fixture, the construction of the bootstrapper
    // included.
    Platform::LogCapture log;
    std::shared_ptr<RecordingSocialKit> kit = std::make_shared<RecordingSocialKit>();
    std::shared_ptr<BootstrapSocialSDK> bootstrapper = std::make_shared<BootstrapSocialSDK>(kit);
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
};

TEST_F(SocialBootstrap, AnInitialisedKitCompletesAtOnceAndActivatesTheAppOnce) {
    // The kit counts as initialised before the run, so no "initialize" line appears and only the
    // activation is left.
    kit->initialized = true;
    EXPECT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"activate app"}));
}

TEST_F(SocialBootstrap, CompletesWhenTheKitAnswersItsInitialisation) {
    kit->deferred = true;
    Platform::Tasks::Task<void> run = bootstrapper->Run(container, {});
    // With a deferred kit the task stays open after Run returns, until the test lets the kit
    // answer. Activation follows that answer, as the order of the recorded lines shows.
    EXPECT_FALSE(run.IsCompleted());
    kit->CompleteInitialize();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"initialize", "activate app"}));
}

TEST_F(SocialBootstrap, AKitThatFailsToInitialiseGivesOneErrorAndACompletedRun) {
    kit->succeeds = false;
    // The run completes even though the kit failed, so a fault in this SDK does not stop the
    // start-up; the error in the log is the sign of it. The app is not activated in that case.
    EXPECT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"initialize"}));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (Lines{"Failed to Initialize the social SDK"}));
}

TEST(SocialKit, WritesActivationsAndPurchasesToTheAnalyticsFileWhenGivenOne) {
    Platform::Services::Testing::TempFolder folder;
    // The file lives in the temporary folder, which is declared first and so is destroyed last.
    auto file = std::make_shared<Platform::Services::JsonLinesFile>(folder / "analytics.jsonl");
    RecordingSocialKit kit(file);
    kit.ActivateApp();
    kit.LogPurchase(0.99, "EUR");
    EXPECT_EQ(kit.Calls(), (Lines{"activate app", "purchase 0.99 EUR"}));
    // One JSON object per line, in call order. The amount is written as a number and not as text.
    EXPECT_EQ(file->ReadAllLines(),
              (Lines{R"({"kind":"social","call":"activate_app"})",
                     R"({"kind":"social","call":"purchase","amount":0.99,"currency":"EUR"})"}));
}

// Stands in for the scene loader that the purchase needs; it loads nothing and its scene stays
// null.
class NoLoader final : public SceneManagement::ISceneLoader {
public:
    void Load(std::optional<std::string>) override {}
    void Unload() override {}
    const std::shared_ptr<SceneManagement::IScene>& Scene() const override { return scene; }
    std::shared_ptr<SceneManagement::IScene> scene;
};

TEST(SocialPurchases, EverySuccessfulPurchaseIsLoggedWithItsPriceAndCurrencyUntilDisposed) {
    Platform::Tasks::FrameLoop loop;
    Platform::Kits::Store::LocalStoreSettings settings;
    settings.Catalogue = {{"gems.small", "0,99 €"}};
    auto dialog = std::make_shared<Platform::Kits::Store::ScriptedPurchaseDialog>();
    auto store = std::make_shared<Platform::Kits::Store::LocalStore>(std::move(settings), dialog);
    auto manager = std::make_shared<InAppPurchases::InAppPurchaseManager>(
        store, std::make_shared<Platform::Kits::CrashReporting::RecordingCrashReporter>());
    auto small = std::make_shared<InAppPurchases::ConsumableInAppPurchase>(
        "gems.small", manager, std::make_shared<NoLoader>());
    // The manager comes before the purchase that uses it, and a frame runs before the first
    // purchase.
    manager->Initialize();
    small->Initialize();
    loop.RunFrames(1);
    auto kit = std::make_shared<RecordingSocialKit>();
    SocialIAPAnalyticsListener listener(kit, manager);
    listener.Initialize();
    // The scripted outcome is used up by the first purchase, so the second one succeeds.
    dialog->Push(Platform::Kits::Store::PurchaseOutcome::Cancelled());
    auto cancelled = small->PurchaseAsync();
    loop.RunFrames(3);
    auto bought = small->PurchaseAsync();
    loop.RunFrames(3);
    ASSERT_TRUE(bought.IsCompletedSuccessfully());
    listener.Dispose();
    // This purchase is given the same three frames as the one before. Without them a missing line
    // would not show that Dispose had ended the reporting.
    auto later = small->PurchaseAsync();
    loop.RunFrames(3);
    // The local store names no numeric price or currency: the kit gets what the store gives.
    EXPECT_EQ(kit->Calls(), (Lines{"purchase 0 "}));
}

}  // namespace
}  // namespace Qor::SDKs::Social
