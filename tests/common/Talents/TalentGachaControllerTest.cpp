/*
 * Exercises a gacha controller's weighted draw, its paid roll and its daily advertisement roll,
 * then the saving of the last advertisement roll and the import of a configuration from CSV text.
 * The controller tests share one fixture that holds the configuration, inventory, clock, random
 * source and advertisement. A test scripts a draw, rolls, and reads the outcome from the inventory
 * and from the controller's current values. The advertisement roll also needs an engine frame
 * before it opens, so those tests step the engine first. The import tests do without the fixture
 * and feed a table straight to the configuration asset.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Ads/IRewardedAd.h"
#include "common/CSVParsing/CSVTableReader.h"
#include "common/Inventory/Inventory.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "common/Talents/Saving/TalentCollectionSaveDataController.h"
#include "common/Talents/TalentGachaController.h"
#include "common/Talents/TalentReactiveAssets.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Engine.h"
#include "platform/services/ScriptedRandom.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/support/Assertions.h"

namespace Qor::Talents {
namespace {

using Platform::DateTimeOffset;
using ShowResult = Ads::IRewardedAd::ShowResult;

// An advertisement that stays open until the test decides how it ended: Show hands out the task of
// a completion source, and SetResult on pending later resumes the roll that waits for it.
class PendingAd final : public Ads::IRewardedAd {
public:
    const std::string& Name() const override { return name; }
    Platform::Tasks::Task<ShowResult> Show() override { return Show(nullptr); }
    Platform::Tasks::Task<ShowResult> Show(ParametersPointer) override {
        ++shows;
        // A fresh source replaces the one of an earlier show, so each show has its own task.
        // Before the first show the optional is empty, which lets a test assert that the
        // advertisement was really opened.
        pending.emplace();
        return pending->Task();
    }
    Platform::Rx::Observable<ParametersPointer> OnSuccess() override { return onSuccess; }
    void Dispose() override {}

    int shows = 0;
    std::optional<Platform::Tasks::CompletionSource<ShowResult>> pending;
    std::string name = "gacha";
    Platform::Rx::Subject<ParametersPointer> onSuccess;
};

// Rewards one unit of the item. The weight is relative to the other entries: 1 beside 3 means one
// part in four.
TalentGachaConfig::Item Entry(const char* id, float weight) {
    return TalentGachaConfig::Item{Items::SerializableInventoryItem(id, BigDouble(1)), weight};
}

class GachaTest : public ::testing::Test {
protected:
    // Sets a cost of 5 gems, which the inventory does not hold yet, and weights whose running sums
    // are 1, 1 and 4. The scripted draws in the tests are chosen against these sums.
    GachaTest() {
        time->SetFakeNow(DateTimeOffset::Parse("2024-05-01T10:00:00Z"));
        config->Id = "shards";
        config->RollCost = Items::SerializableInventoryItemCollection({{"gems", BigDouble(5)}});
        config->Items = {Entry("fire-shard", 1), Entry("ice-shard", 0), Entry("wind-shard", 3)};
        auto adAsset =
            std::make_shared<ReactiveAssets::ReactiveAsset<std::shared_ptr<Ads::IRewardedAd>>>("ad",
                                                                                               ad);
        adAsset->ResetValue();
        config->RewardedAdAsset = adAsset;
    }
    // The controller is built on request and not in the constructor, so that a test can change the
    // configuration first. The default lastAdRoll lies long before the fake date and so does not
    // use up the day's advertisement roll.
    std::unique_ptr<TalentGachaController> Make(
        DateTimeOffset lastAdRoll = DateTimeOffset::MinValue) {
        return std::make_unique<TalentGachaController>(config, inventory, time, lastAdRoll, random);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    Platform::Engine::Engine engine;
    std::shared_ptr<TalentGachaConfig> config = std::make_shared<TalentGachaConfig>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
    std::shared_ptr<Platform::Services::ScriptedRandom> random =
        std::make_shared<Platform::Services::ScriptedRandom>();
    std::shared_ptr<PendingAd> ad = std::make_shared<PendingAd>();
};

struct DrawCase {
    float r;
    const char* item;
};

class GachaWeightTest : public GachaTest, public ::testing::WithParamInterface<DrawCase> {};

// The comparison includes the sum itself: a draw of 1 still reaches the 1 of fire-shard. A draw of
// 1.001 passes it, passes the unchanged 1 of ice-shard and stops at wind-shard with 4, which is
// also the highest draw tested.
TEST_P(GachaWeightTest, TheFirstItemWhoseRunningSumReachesTheDrawWins) {
    auto gacha = Make();
    random->Enqueue(GetParam().r);
    EXPECT_EQ(gacha->GetRandomItem().Reward.UniqueId(), GetParam().item);
}

// Weights 1, 0, 3: the item of weight 0 is never rolled.
INSTANTIATE_TEST_SUITE_P(Weights, GachaWeightTest,
                         ::testing::Values(DrawCase{0, "fire-shard"}, DrawCase{1, "fire-shard"},
                                           DrawCase{1.001f, "wind-shard"},
                                           DrawCase{4, "wind-shard"}));

// The running sum stays at 0, and a draw of 0 already reaches it at the first entry, so the search
// needs no special case to find a winner.
TEST_F(GachaTest, AllWeightsZeroAlwaysGiveTheFirstItem) {
    config->Items = {Entry("a", 0), Entry("b", 0)};
    auto gacha = Make();
    random->Enqueue(0.0f);
    EXPECT_EQ(gacha->GetRandomItem().Reward.UniqueId(), "a");
}

// Without gems the roll returns false and leaves the output empty, and no draw has to be queued
// for it. With exactly the 5 gems of the cost, the draw 3.0 passes the sum 1 and reaches 4, so
// wind-shard is added, the gems fall to 0 and the roll is unaffordable again.
TEST_F(GachaTest, APaidRollTakesTheCostAndAddsTheReward) {
    auto gacha = Make();
    std::optional<TalentGachaConfig::Item> rolled;
    EXPECT_FALSE(gacha->CanAffordToRoll().Value());
    EXPECT_FALSE(gacha->TryRoll(rolled));
    EXPECT_FALSE(rolled);
    inventory->Add("gems", BigDouble(5));
    EXPECT_TRUE(gacha->CanAffordToRoll().Value());
    random->Enqueue(3.0f);
    EXPECT_TRUE(gacha->TryRoll(rolled));
    ASSERT_TRUE(rolled);
    EXPECT_EQ(rolled->Reward.UniqueId(), "wind-shard");
    EXPECT_EQ(inventory->GetItemAmount("wind-shard").Value(), BigDouble(1));
    EXPECT_EQ(inventory->GetItemAmount("gems").Value(), BigDouble(0));
    EXPECT_FALSE(gacha->CanAffordToRoll().Value());
}

// The item is selected before the cost is taken. In the reverse order an empty item list would
// cost the player 5 gems for nothing; here the exception leaves them in place.
TEST_F(GachaTest, AGachaWithoutItemsTakesNoCostBeforeItFails) {
    config->Items.clear();
    auto gacha = Make();
    inventory->Add("gems", BigDouble(5));
    std::optional<TalentGachaConfig::Item> rolled;
    EXPECT_THROW_MESSAGE(gacha->TryRoll(rolled), Platform::InvalidOperationException,
                         "No item selected, this should not happen.");
    EXPECT_EQ(inventory->GetItemAmount("gems").Value(), BigDouble(5));
}

TEST_F(GachaTest, TheFreeRollOpensAtTheFirstFrameAndOncePerDay) {
    auto gacha = Make();
    EXPECT_FALSE(gacha->CanRollWithAd().Value());
    // The refusal comes back inside the task and is not thrown by the call, so its exception has
    // to be rethrown to check type and message.
    auto early = gacha->RollWithAd();
    ASSERT_TRUE(early.IsFaulted());
    EXPECT_THROW_MESSAGE(std::rethrow_exception(early.Exception()),
                         Platform::InvalidOperationException, "Cannot roll with ad at this time.");
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(gacha->CanRollWithAd().Value());
    EXPECT_EQ(gacha->GetTimeUntilNextAdUnlock(), Platform::TimeSpan::Zero);

    // A draw of 0.5 lies below the first running sum, 1, so the reward is fire-shard.
    random->Enqueue(0.5f);
    auto roll = gacha->RollWithAd();
    ASSERT_TRUE(ad->pending);
    EXPECT_FALSE(roll.IsCompleted());
    // The roll finishes within this call: the reward and the roll time are checked without another
    // frame.
    ad->pending->SetResult(ShowResult::Success);
    ASSERT_TRUE(roll.IsCompletedSuccessfully());
    ASSERT_TRUE(roll.Result());
    EXPECT_EQ(roll.Result()->Reward.UniqueId(), "fire-shard");
    EXPECT_EQ(inventory->GetItemAmount("fire-shard").Value(), BigDouble(1));
    EXPECT_EQ(gacha->LastAdRollTime().Value(), time->GetNow());
    EXPECT_FALSE(gacha->CanRollWithAd().Value());
    // The wait ends at the provider's midnight, not a full day after the roll.
    EXPECT_EQ(gacha->GetTimeUntilNextAdUnlock(), time->GetTimeUntilMidnight());

    time->SetFakeNow(time->GetNowUTC() + Platform::TimeSpan::FromDays(1));
    engine.Step(1.0f / 60.0f);
    EXPECT_TRUE(gacha->CanRollWithAd().Value());
}

// A failed show is an ordinary outcome and not a fault: the task succeeds with an empty result.
// The last roll time keeps its old value, so the day's roll is not used up.
TEST_F(GachaTest, AFailedAdvertisementGivesNothing) {
    auto gacha = Make();
    // Opens the advertisement roll. Without this frame RollWithAd would fault and pending would
    // still be empty when the test dereferences it.
    engine.Step(1.0f / 60.0f);
    auto roll = gacha->RollWithAd();
    ad->pending->SetResult(ShowResult::Failure);
    ASSERT_TRUE(roll.IsCompletedSuccessfully());
    EXPECT_FALSE(roll.Result());
    EXPECT_EQ(gacha->LastAdRollTime().Value(), DateTimeOffset::MinValue);
    for (const auto& stack : inventory->Items()) EXPECT_EQ(stack->Amount(), BigDouble(0));
}

// The record's entry is keyed by the configuration's Id. It exists right after Initialize and
// follows the controller's roll time as soon as the advertisement succeeds, with no separate call
// to save.
TEST_F(GachaTest, TheSaveControllerStoresTheAdRollTime) {
    auto gacha = std::shared_ptr<TalentGachaController>(Make());
    auto record = std::make_shared<TalentCollectionSaveData>();
    TalentCollectionSaveDataController controller(record, {}, {gacha});
    controller.Initialize();
    EXPECT_EQ(record->LastTalentGachaAdRollTimes.At("shards"), DateTimeOffset::MinValue);
    engine.Step(1.0f / 60.0f);
    random->Enqueue(0.5f);
    auto roll = gacha->RollWithAd();
    ad->pending->SetResult(ShowResult::Success);
    EXPECT_EQ(record->LastTalentGachaAdRollTimes.At("shards"), time->GetNow());
}

// Rows with an empty Id continue the gacha named above them, so the asset takes the three rows
// from shards on and skips the row of other. An entry such as ice-shard:2 splits into item and
// amount, and its weight of 0 is kept. The table has no column for the advertisement, so the
// pointer set beforehand must survive the import.
TEST(TalentGachaConfigImport, ReadsTheOwnRowsAndKeepsTheAdvertisement) {
    TalentGachaConfigReactiveAsset asset("shards", std::make_shared<TalentGachaConfig>());
    auto adAsset =
        std::make_shared<ReactiveAssets::ReactiveAsset<std::shared_ptr<Ads::IRewardedAd>>>("ad");
    asset.DefaultConfig()->RewardedAdAsset = adAsset;
    const char* table =
        "Id,RollCost,Item,Item.Weight\n"
        "other,gold:1,x-shard:1,1\n"
        "shards,gems:5,fire-shard:1,1\n"
        ",,ice-shard:2,0\n"
        ",,wind-shard:1,3";
    asset.Import(Parsing::ReadCSVTable(table, "gacha.csv"));
    const TalentGachaConfig& config = *asset.DefaultConfig();
    EXPECT_EQ(config.Id, "shards");
    EXPECT_EQ(config.RollCost.Items()[0].UniqueId(), "gems");
    ASSERT_EQ(config.Items.size(), 3u);
    EXPECT_EQ(config.Items[1].Reward.UniqueId(), "ice-shard");
    EXPECT_EQ(config.Items[1].Reward.Amount(), BigDouble(2));
    EXPECT_EQ(config.Items[2].Weight, 3.0f);
    EXPECT_EQ(config.RewardedAdAsset, adAsset);
}

// The second fire-shard is refused although its weight differs; the two rows are neither merged
// nor does the later one win.
TEST(TalentGachaConfigImport, ARepeatedItemFailsTheImport) {
    TalentGachaConfigReactiveAsset asset("shards");
    const char* table =
        "Id,RollCost,Item,Item.Weight\n"
        "shards,gems:5,fire-shard:1,1\n"
        ",,fire-shard:1,3";
    EXPECT_THROW(asset.Import(Parsing::ReadCSVTable(table, "gacha.csv")),
                 Platform::ArgumentException);
}

}  // namespace
}  // namespace Qor::Talents
