/*
 * Starts the whole project and plays rewarded ads through it, from the request of a placement to
 * the effects on the player's income and save. Each test makes a Launch over the fixture's save
 * folder, starts it, takes the placements from its container and then runs frames in bounded loops
 * until the awaited state appears. The first test puts its own network in place before the start
 * so that it can ask about users, readiness and load requests.
 */
#include "project/Configuration/GameConfigurationLoader.h"
// (first: its header names the framework's Bootstrapping namespace relative to Qor::Falvenor)

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/AdMediation/MediationAdProvider.h"
#include "common/Ads/AdsWatchedCounter.h"
#include "common/Ads/IRewardedAd.h"
#include "common/Ads/IRewardedAdProvider.h"
#include "common/Ads/TimedAdPlacements/TimedAdPlacementManager.h"
#include "common/Inventory/IInventory.h"
#include "common/ProcessingPipelines/IProcessingPipeline.h"
#include "platform/core/Log.h"
#include "platform/kits/Ads/LocalAdNetwork.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Ads::IRewardedAd;
using Saving::Testing::SaveFolder;
using Testing::Launch;

class AdsStartup : public ::testing::Test, protected SaveFolder {
protected:
    // Puts the invariant culture back after each test, so that a culture set while the project ran
    // does not carry over into later tests.
    ~AdsStartup() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }
    Platform::LogCapture log;
};

TEST_F(AdsStartup, APlacementShowsOverTheLocalNetworkAndTheWatchedCountReachesTheSave) {
    Launch launch(dataFolder);
    const auto network = std::make_shared<Platform::Kits::Ads::LocalAdNetwork>();
    // Has to be set before Start, since the user id and the initialization checked below must have
    // reached this very instance during the start-up.
    launch.Project().adMediation = network;
    launch.Start();
    ASSERT_TRUE(launch.runner->IsBootstrapped().Value());
    EXPECT_EQ(network->UserId(), *launch.Project().SaveData()->MetaSaveData->SDKUserId);
    EXPECT_TRUE(network->IsInitialized());

    auto& container = launch.Container();
    const auto instant = container.Get<IRewardedAd>(std::string("InstantIncome"));
    EXPECT_EQ(instant->Name(), "InstantIncome");
    // Gives the ad at most 90 frames to load and stops early once it is ready. The assertion after
    // the loop tells a timeout from a success.
    for (int i = 0; i < 90 && !network->IsRewardedAdReady("rewarded-InstantIncome"); ++i)
        launch.Frame();
    ASSERT_TRUE(network->IsRewardedAdReady("rewarded-InstantIncome"));

    const auto provider = container.Get<Ads::IRewardedAdProvider>();
    auto shown = instant->Show();
    // Checked before any further frame runs, so the watching state has to be set within Show
    // itself.
    EXPECT_TRUE(provider->IsWatchingAd()->Value());
    for (int i = 0; i < 600 && !shown.IsCompleted(); ++i) launch.Frame();
    ASSERT_TRUE(shown.IsCompleted());
    EXPECT_EQ(shown.Result(), IRewardedAd::ShowResult::Success);
    EXPECT_EQ(container.Get<Ads::AdsWatchedCounter>()->AdsWatchedCount()->Value(), 1);
    EXPECT_EQ(launch.Project().SaveData()->MetaSaveData->TotalAdsWatchedCount, 1);
    EXPECT_EQ(network->LoadRequests("rewarded-InstantIncome"), 2);  // the next one is loading

    const auto info = log.Messages(Platform::LogLevel::Information);
    // Messages are compared by their whole text: other information messages may appear, but
    // neither of these two.
    for (const char* step : {"Start-up step not there yet: advertisements",
                             "Start-up step not there yet: advertisement mediation"})
        EXPECT_EQ(std::count(info.begin(), info.end(), step), 0) << step;
}

TEST_F(AdsStartup, TheIncomeBuffMultipliesTheIncomeOfTheLemonadeStand) {
    Launch launch(dataFolder);
    launch.Start();
    auto& container = launch.Container();
    using Pipeline = ProcessingPipelines::IProcessingPipeline<BigDouble>;
    const auto income = container.Get<Pipeline>(std::string("Income-LemonadeStand"));
    const auto buff = container.Get<AdPlacements::IIncomeBuffAdPlacement>();
    for (int i = 0; i < 90 && !container.Get<Ads::IRewardedAdProvider>()->IsRewardedAdReady(
                                  "rewarded-IncomeBuff");
         ++i)
        launch.Frame();
    auto watched = buff->WatchAd();
    for (int i = 0; i < 600 && !watched.IsCompleted(); ++i) launch.Frame();
    ASSERT_TRUE(watched.IsCompleted());
    EXPECT_TRUE(watched.Result());
    EXPECT_TRUE(buff->IsActive().Value());
    // With the buff active an input of 5 leaves the pipeline as 10, which is a factor of two.
    EXPECT_EQ(income->ProcessValue(BigDouble(5)), BigDouble(10));
    // A running buff does not block the next ad, so watching again is still allowed.
    EXPECT_TRUE(buff->CanWatchAd().Value());
}

TEST_F(AdsStartup, TheTimedOffersStartTheirCycleWithTheInstantIncomeOffer) {
    Launch launch(dataFolder);
    launch.Start();
    const auto manager = launch.Container().Get<TimedAdPlacements::ITimedAdPlacementManager>();
    EXPECT_EQ(manager->AdFrequencyRangeInSeconds(), (TimedAdPlacements::SecondsRange{180, 300}));
    EXPECT_EQ(manager->ActiveTimedAd().Value(), nullptr);
    // Runs at most 121 * 60 = 7260 frames and stops at the first offer that becomes active.
    for (int i = 0; i < 121 * 60 && !manager->ActiveTimedAd().Value(); ++i) launch.Frame();
    ASSERT_NE(manager->ActiveTimedAd().Value(), nullptr);
    // Compares with the placement bound under this name, so the offer must be the container's own
    // object.
    EXPECT_EQ(
        manager->ActiveTimedAd().Value(),
        launch.Container().Get<TimedAdPlacements::ITimedAdPlacement>(std::string("InstantIncome")));
    EXPECT_EQ(manager->TotalActiveTime(), Platform::TimeSpan::FromSeconds(60));
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
