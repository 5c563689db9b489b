/*
 * Tests the two rewarded-advertisement offers with scripted advertisement results in place of real
 * ones. The instant offer is checked through what it leaves in the inventory and in a recording
 * pop-up. The buff offer is checked by sending 5 through an income pipeline before, during and
 * after the buff, on an engine whose clock moves only when the test runs frames.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/Inventory/InventoryItem.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/engine/Engine.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "project/Domain/AdPlacements/IncomeBuffAdPlacement.h"
#include "project/Domain/AdPlacements/InstantIncomeTimedAdPlacement.h"
#include "tests/common/Ads/AdsTestSupport.h"

namespace Qor::Falvenor::AdPlacements {
namespace {

using Ads::Testing::ScriptedAd;
using ShowResult = Ads::IRewardedAd::ShowResult;

// Writes down each pop-up it is asked to show; the pop-ups never close.
class RecordingPopUp final : public Items::IRewardsPopUpController {
public:
    Platform::Rx::IReadOnlyReactiveProperty<std::string>& Title() override { return title; }
    const std::vector<ItemPointer>& Rewards() const override { return rewards; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsPopUpOpen() override { return open; }
    Platform::Tasks::Task<void> Show(std::vector<ItemPointer> items, std::string t) override {
        // Only the latest rewards and title are kept, while the counter covers every call.
        rewards = std::move(items);
        title.Set(std::move(t));
        open.Set(true);
        ++shown;
        // This task never completes. Watch() still has its result at once in the test below, which
        // shows that the offer does not wait for the pop-up to close.
        return closed.Task();
    }
    void ClosePopUp() override {}

    Platform::Rx::ReactiveProperty<std::string> title;
    Platform::Rx::ReactiveProperty<bool> open{false};
    std::vector<ItemPointer> rewards;
    Platform::Tasks::CompletionSource<void> closed;
    int shown = 0;
};

TEST(InstantIncomeTimedAdPlacementTest,
     EachWatchedAdvertisementAdds1000SoftCurrencyAndOpensOnePopUp) {
    const auto ad = std::make_shared<ScriptedAd>();
    const auto inventory =
        std::make_shared<Items::Inventory>(std::vector<Items::IReadOnlyInventory::ItemPointer>{
            std::make_shared<const Items::InventoryItem>("soft-currency", BigDouble(5))});
    const auto popUp = std::make_shared<RecordingPopUp>();
    const auto offer = std::make_shared<InstantIncomeTimedAdPlacement>(ad, inventory, popUp);
    EXPECT_TRUE(offer->CanBeActivated());
    EXPECT_EQ(offer->ActiveTimeInSeconds(), 60.0f);
    EXPECT_EQ(offer->ShowPriority(), 0);
    EXPECT_EQ(offer->Reward().Value()->UniqueId(), "soft-currency");
    // Each Watch() uses up one result in order. Two successes give 5 + 2 * 1000 = 2005 and two
    // pop-ups; the failure in between adds nothing and opens nothing.
    ad->results = {ShowResult::Success, ShowResult::Failure, ShowResult::Success};
    EXPECT_TRUE(offer->Watch().Result());
    EXPECT_FALSE(offer->Watch().Result());
    EXPECT_TRUE(offer->Watch().Result());
    EXPECT_EQ(inventory->GetItemAmount("soft-currency").Value(), BigDouble(2005));
    EXPECT_EQ(popUp->shown, 2);
    ASSERT_EQ(popUp->rewards.size(), 1u);
    // The last pop-up shows the reward of that one advertisement, 1000, and not the 2000 earned so
    // far.
    EXPECT_EQ(popUp->rewards[0]->Amount(), BigDouble(1000));
    EXPECT_EQ(popUp->title.Value(), "");
}

TEST(IncomeBuffAdPlacementTest,
     WhileActiveTheIncomeIsMultipliedByOneProcessorHoweverOftenExtended) {
    // With a manual clock no real time leaks into the buff's duration.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    const auto pipeline = std::make_shared<ProcessingPipelines::ProcessingPipeline<BigDouble>>();
    int updates = 0;
    // Counts changes to the pipeline's set of processors, not the values sent through it.
    auto watch = pipeline->OnUpdated().Subscribe([&](const Platform::Rx::Unit&) { ++updates; });
    const auto ad = std::make_shared<ScriptedAd>();
    const auto buff = std::make_shared<IncomeBuffAdPlacement>(
        ad, std::make_shared<const IncomeBuffAdPlacementConfig>(1, 900, 2), pipeline,
        engine.Handle());
    IIncomeBuffAdPlacement& asInterface = *buff;
    EXPECT_EQ(pipeline->ProcessValue(BigDouble(5)), BigDouble(5));
    ad->results = {ShowResult::Success, ShowResult::Success};
    EXPECT_TRUE(asInterface.WatchAd().Result());
    EXPECT_EQ(pipeline->ProcessValue(BigDouble(5)), BigDouble(10));
    // Watching again while the buff runs extends it. A second processor would turn 5 into 20
    // instead of 10.
    EXPECT_TRUE(asInterface.WatchAd().Result());
    EXPECT_EQ(pipeline->ProcessValue(BigDouble(5)), BigDouble(10));  // one processor only
    // Nine frames of 0.25 seconds make 2.25 seconds, enough to outlast the buff with its
    // extension.
    engine.RunFrames(9, 0.25f);
    EXPECT_FALSE(asInterface.IsActive().Value());
    EXPECT_EQ(pipeline->ProcessValue(BigDouble(5)), BigDouble(5));
    // The extension must not raise an update of its own, so two watched advertisements still give
    // only two.
    EXPECT_EQ(updates, 2);  // added, removed
}

}  // namespace
}  // namespace Qor::Falvenor::AdPlacements
