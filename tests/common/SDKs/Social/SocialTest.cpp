#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "common/SDKs/Social/SocialSDK.h"
#include "platform/core/Log.h"
#include "platform/kits/Social/SocialKit.h"
#include "platform/services/JsonLinesFile.h"
#include "tests/platform/services/TempFolder.h"

namespace Qor::SDKs::Social {
namespace {

using Lines = std::vector<std::string>;
using Platform::Kits::Social::RecordingSocialKit;

class SocialBootstrap : public ::testing::Test {
protected:
    Platform::LogCapture log;
    std::shared_ptr<RecordingSocialKit> kit = std::make_shared<RecordingSocialKit>();
    std::shared_ptr<BootstrapSocialSDK> bootstrapper = std::make_shared<BootstrapSocialSDK>(kit);
    std::shared_ptr<Qor::Bootstrapping::BootstrappingContainer> container =
        std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
};

TEST_F(SocialBootstrap, AnInitialisedKitCompletesAtOnceAndActivatesTheAppOnce) {
    kit->initialized = true;
    EXPECT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"activate app"}));
}

TEST_F(SocialBootstrap, CompletesWhenTheKitAnswersItsInitialisation) {
    kit->deferred = true;
    Platform::Tasks::Task<void> run = bootstrapper->Run(container, {});
    EXPECT_FALSE(run.IsCompleted());
    kit->CompleteInitialize();
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"initialize", "activate app"}));
}

TEST_F(SocialBootstrap, AKitThatFailsToInitialiseGivesOneErrorAndACompletedRun) {
    kit->succeeds = false;
    EXPECT_TRUE(bootstrapper->Run(container, {}).IsCompletedSuccessfully());
    EXPECT_EQ(kit->Calls(), (Lines{"initialize"}));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              (Lines{"Failed to Initialize the social SDK"}));
}

TEST(SocialKit, WritesActivationsAndPurchasesToTheAnalyticsFileWhenGivenOne) {
    Platform::Services::Testing::TempFolder folder;
    auto file = std::make_shared<Platform::Services::JsonLinesFile>(folder / "analytics.jsonl");
    RecordingSocialKit kit(file);
    kit.ActivateApp();
    kit.LogPurchase(0.99, "EUR");
    EXPECT_EQ(kit.Calls(), (Lines{"activate app", "purchase 0.99 EUR"}));
    EXPECT_EQ(file->ReadAllLines(),
              (Lines{R"({"kind":"social","call":"activate_app"})",
                     R"({"kind":"social","call":"purchase","amount":0.99,"currency":"EUR"})"}));
}

}  // namespace
}  // namespace Qor::SDKs::Social
