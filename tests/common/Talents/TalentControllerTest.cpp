/*
 * Tests how a talent's level drives its cost, owned shards and stat changes, and how levels are
 * saved and configurations imported. The fixture offers one inventory and one attack pipeline:
 * added items decide what is affordable, an upgrade takes the cost and raises the level, and
 * Attack() reads the resulting stat. Stat changes come into force at Initialize, and an automatic
 * unlock waits for the next engine step. The import tests turn CSV text into configurations
 * without a controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/CSVParsing/CSVTableReader.h"
#include "common/Inventory/Inventory.h"
#include "common/ProcessingPipelines/ProcessingPipelineStatFloat.h"
#include "common/Talents/Saving/TalentCollectionSaveData.h"
#include "common/Talents/Saving/TalentCollectionSaveDataController.h"
#include "common/Talents/TalentController.h"
#include "common/Talents/TalentReactiveAssets.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/serialization/BinarySerializer.h"
#include "tests/support/Assertions.h"

namespace Qor::Talents {
namespace {

using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;
using Items::SerializableInventoryItem;
using Items::SerializableInventoryItemCollection;

// The cost is the price of reaching this level, and attack is what the stat gains while the level
// is current.
TalentConfig::Level Level(std::vector<SerializableInventoryItem> cost, float attack) {
    TalentConfig::Level level;
    level.Cost = SerializableInventoryItemCollection(std::move(cost));
    level.StatChanges.emplace_back("attack", attack, Mode::Add);
    return level;
}

// Three levels: 2, 3 and 5 fire shards (level 2 also 10 gold); attack +1, +2, +4.
std::shared_ptr<const TalentConfig> Fire(bool autoUnlock = false) {
    // Entry 0 is the empty level of a talent not bought yet, so there are four entries but the
    // highest level is 3. Entry n holds the price of going from n - 1 to n.
    return std::make_shared<const TalentConfig>(
        "fire", "Fire", "fire-icon", autoUnlock,
        std::vector<TalentConfig::Level>{
            TalentConfig::Level{}, Level({{"fire-shard", BigDouble(2)}}, 1),
            Level({{"fire-shard", BigDouble(3)}, {"gold", BigDouble(10)}}, 2),
            Level({{"fire-shard", BigDouble(5)}}, 4)});
}

class TalentTest : public ::testing::Test {
protected:
    // The level is passed as a saved one, so the constructor may clamp it. Initialize is left to
    // the test, which decides when stat changes and automatic unlocking begin.
    std::shared_ptr<TalentController> Make(std::int32_t level, bool autoUnlock = false) {
        return std::make_shared<TalentController>(Fire(autoUnlock), inventory,
                                                  StatPipelineMap{{"attack", attack}}, level);
    }
    // Sends a zero through the pipeline, so with Add changes the result is the sum of what is in
    // force.
    float Attack() {
        float value = 0;
        attack->Process(value);
        return value;
    }

    // Declared first and so destroyed last, the engine outlives the other members. Its Step brings
    // the next frame.
    Platform::Engine::Engine engine;
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
    std::shared_ptr<ProcessingPipelines::ProcessingPipelineStatFloat> attack =
        std::make_shared<ProcessingPipelines::ProcessingPipelineStatFloat>();
};

TEST_F(TalentTest, DerivesCostAndShardsFromTheLevel) {
    auto talent = Make(1);
    // Owned shards are the whole part of the amount: 2.9 counts as 2, one short of the 3 needed
    // for level 2.
    inventory->Add("fire-shard", BigDouble(2.9));
    EXPECT_EQ(talent->ShardsRequiredForNextLevel().Value(), 3);
    EXPECT_EQ(talent->OwnedShards().Value(), 2);
    EXPECT_FALSE(talent->IsMaxLevel().Value());
    ASSERT_EQ(talent->UpgradeCost().Value().size(), 2u);
    EXPECT_EQ(talent->UpgradeCost().Value()[1]->UniqueId(), "gold");
    EXPECT_FALSE(talent->CanAffordToUpgrade().Value());
    // Brings the shards to 3.9, which covers 3. The gold then matches its price exactly, so an
    // equal amount suffices and 0 is left.
    inventory->Add("fire-shard", BigDouble(1));
    inventory->Add("gold", BigDouble(10));
    EXPECT_TRUE(talent->CanAffordToUpgrade().Value());
    EXPECT_TRUE(talent->TryUpgrade());
    EXPECT_EQ(talent->CurrentLevel().Value(), 2);
    EXPECT_EQ(inventory->GetItemAmount("gold").Value(), BigDouble(0));
    EXPECT_EQ(talent->ShardsRequiredForNextLevel().Value(), 5);
}

TEST_F(TalentTest, AtTheHighestLevelNothingIsLeftToBuy) {
    auto talent = Make(3);
    EXPECT_TRUE(talent->IsMaxLevel().Value());
    EXPECT_TRUE(talent->UpgradeCost().Value().empty());
    EXPECT_EQ(talent->ShardsRequiredForNextLevel().Value(), 0);
    // An upgrade that costs too much returns false, but one past the highest level throws.
    EXPECT_THROW_MESSAGE(talent->TryUpgrade(), Platform::InvalidOperationException,
                         "Talent fire is already at max level.");
}

TEST_F(TalentTest, AnUnaffordableUpgradeChangesNothing) {
    auto talent = Make(0);
    inventory->Add("fire-shard", BigDouble(1));
    // One shard of the two needed is there. A failed upgrade must not take part of the cost, so
    // the shard stays.
    EXPECT_FALSE(talent->TryUpgrade());
    EXPECT_EQ(talent->CurrentLevel().Value(), 0);
    EXPECT_EQ(inventory->GetItemAmount("fire-shard").Value(), BigDouble(1));
}

// The level passed to the constructor and the one expected after clamping.
struct ClampCase {
    std::int32_t saved;
    std::int32_t level;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TalentTest.
class TalentClampTest : public TalentTest, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(TalentClampTest, AnOutOfRangeSavedLevelIsClampedWithAWarning) {
    // Has to start before Make, because the warning is logged during construction.
    Platform::LogCapture log;
    auto talent = Make(GetParam().saved);
    EXPECT_EQ(talent->CurrentLevel().Value(), GetParam().level);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              std::vector<std::string>{"Saved level " + std::to_string(GetParam().saved) +
                                       " for talent fire exceeds max level 3. Clamping to max "
                                       "level."});
}

// The valid range is 0 to 3: 4 and -1 lie just outside it, and 7 lies further above.
INSTANTIATE_TEST_SUITE_P(Levels, TalentClampTest,
                         ::testing::Values(ClampCase{7, 3}, ClampCase{-1, 0}, ClampCase{4, 3}));

TEST_F(TalentTest, AnInRangeSavedLevelLogsNothing) {
    Platform::LogCapture log;
    // Level 3 is the upper bound and still valid, so the clamp must stay silent.
    EXPECT_EQ(Make(3)->CurrentLevel().Value(), 3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TalentTest, OnlyTheCurrentLevelsStatChangesAreInForce) {
    auto talent = Make(1);
    // Construction alone leaves the pipeline untouched.
    EXPECT_EQ(Attack(), 0);
    talent->Initialize();
    EXPECT_EQ(Attack(), 1);
    inventory->Add("fire-shard", BigDouble(3));
    inventory->Add("gold", BigDouble(10));
    ASSERT_TRUE(talent->TryUpgrade());
    // The new level's change replaces the old one: the result is 2, not 1 + 2 = 3. Dispose then
    // takes out the last change as well.
    EXPECT_EQ(Attack(), 2);
    talent->Dispose();
    EXPECT_EQ(Attack(), 0);
}

TEST_F(TalentTest, AutomaticUnlockBuysLevelOneAtTheNextFrameOnly) {
    auto talent = Make(0, true);
    talent->Initialize();
    inventory->Add("fire-shard", BigDouble(10));
    // Ten shards cover the cost of 2 at once, yet the purchase waits for the step, which leaves 10
    // - 2 = 8.
    EXPECT_EQ(talent->CurrentLevel().Value(), 0);
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(talent->CurrentLevel().Value(), 1);
    EXPECT_EQ(inventory->GetItemAmount("fire-shard").Value(), BigDouble(8));
    // With 8 shards and 10 gold level 2 is affordable too, so staying at 1 shows that automatic
    // unlocking ends with the first level.
    inventory->Add("gold", BigDouble(10));
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(talent->CurrentLevel().Value(), 1);
}

TEST_F(TalentTest, AutomaticUnlockBuysNothingWhenTheCostIsGoneByThen) {
    auto talent = Make(0, true);
    talent->Initialize();
    inventory->Add("fire-shard", BigDouble(2));
    // Two shards covered the cost for a moment, but only one is left by the step. What counts is
    // the amount held when the frame comes.
    inventory->TryRemove("fire-shard", BigDouble(1));
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(talent->CurrentLevel().Value(), 0);
}

TEST_F(TalentTest, AutomaticUnlockSkipsATalentWithoutLevels) {
    auto config = std::make_shared<const TalentConfig>(
        "empty", "Empty", "", true, std::vector<TalentConfig::Level>{TalentConfig::Level{}});
    TalentController talent(config, inventory, {}, 0);
    talent.Initialize();
    EXPECT_TRUE(talent.IsMaxLevel().Value());
    // An empty cost counts as affordable, so affordability alone must not trigger the unlock:
    // TryUpgrade throws at the highest level.
    EXPECT_TRUE(talent.CanAffordToUpgrade().Value());
    engine.Step(1.0f / 60.0f);
    EXPECT_EQ(talent.CurrentLevel().Value(), 0);
}

TEST(TalentShardIds, ConvertBetweenTalentAndShard) {
    EXPECT_EQ(TalentController::TalentToShardItemId("fire"), "fire-shard");
    EXPECT_TRUE(TalentController::IsShardItemId("fire-shard"));
    EXPECT_FALSE(TalentController::IsShardItemId("fire"));
    EXPECT_EQ(TalentController::ShardItemIdToTalentId("fire-shard"), "fire");
    // An id without the suffix is refused, not returned unchanged. IsShardItemId tells the two
    // kinds apart beforehand.
    EXPECT_THROW_MESSAGE(TalentController::ShardItemIdToTalentId("fire"),
                         Platform::ArgumentException,
                         "Shard item ID 'fire' does not end with '-shard'.");
}

TEST_F(TalentTest, TheSaveControllerStoresEveryLevel) {
    auto talent = Make(1);
    auto record = std::make_shared<TalentCollectionSaveData>();
    TalentCollectionSaveDataController controller(record, {talent}, {});
    int signals = 0;
    auto subscription = controller.OnSaveDataChangedAsObservable().Subscribe(
        [&](const Platform::Rx::Unit&) { ++signals; });
    // The subscription is made first because Initialize already signals once, after storing the
    // current levels. A talent that is not upgraded is therefore saved too.
    controller.Initialize();
    EXPECT_EQ(signals, 1);
    EXPECT_EQ(record->TalentLevels.At("fire"), 1);
    inventory->Add("fire-shard", BigDouble(3));
    inventory->Add("gold", BigDouble(10));
    // The upgrade updates the same record and signals again, with no call to the controller.
    talent->TryUpgrade();
    EXPECT_EQ(record->TalentLevels.At("fire"), 2);
    EXPECT_EQ(signals, 2);

    const auto bytes = Platform::Serialization::Serialize(*record);
    const auto read = Platform::Serialization::Deserialize<TalentCollectionSaveData>(bytes);
    EXPECT_EQ(read.TalentLevels.At("fire"), 2);
    EXPECT_EQ(read.LastTalentGachaAdRollTimes.Count(), 0u);
    // Pins the first byte of the serialized form, so a change there fails even when reading back
    // still works.
    EXPECT_EQ(bytes[0], 2);
}

// A row with an empty Id continues the talent above, and an empty Level.Index continues the level
// above: the speed row gives level 1 of fire a second stat change. A cost is written as id:amount,
// and the empty one of ice makes an empty cost list.
const char* TalentTable =
    "Id,Name,Icon,AutoUnlockFirstLevelIfAvailable,Level.Index,Level.Description,Level.Cost,"
    "Level.StatId,Level.Value,Level.Mode\n"
    "fire,Fire,fire-icon,true,1,First,fire-shard:2,attack,1,Add\n"
    ",,,,,,,speed,0.5,Multiply\n"
    ",,,,2,Second,fire-shard:3,attack,2,AddPostMultiply\n"
    "ice,Ice,ice-icon,false,1,Only,,defense,3,AddToMultiplier";

TEST(TalentConfigImport, ReadsTalentsLevelsAndStatChanges) {
    TalentConfigListReactiveAsset asset;
    asset.Import(Parsing::ReadCSVTable(TalentTable, "talents.csv"));
    const auto& list = *asset.DefaultList();
    ASSERT_EQ(list.size(), 2u);
    const TalentConfig& fire = *list[0];
    EXPECT_EQ(fire.Id(), "fire");
    EXPECT_EQ(fire.Icon(), "fire-icon");
    EXPECT_TRUE(fire.AutoUnlockFirstLevelIfAvailable());
    // The table gives fire two levels, and the import puts the empty level 0 in front, so index 1
    // is the table's level 1.
    ASSERT_EQ(fire.Levels().size(), 3u);
    ASSERT_EQ(fire.Levels()[1].StatChanges.size(), 2u);
    EXPECT_EQ(fire.Levels()[1].StatChanges[1].StatId(), "speed");
    EXPECT_EQ(fire.Levels()[1].StatChanges[1].Mode(), Mode::Multiply);
    EXPECT_EQ(fire.Levels()[2].StatChanges[0].Mode(), Mode::AddPostMultiply);
    EXPECT_EQ(fire.Levels()[2].Cost.Items()[0].Amount(), BigDouble(3));
    EXPECT_TRUE(list[1]->Levels()[1].Cost.Items().empty());

    // Importing the same table again must leave this very object in the list, so code that holds
    // the configuration still refers to the listed one.
    const TalentConfig* kept = list[0].get();
    asset.Import(Parsing::ReadCSVTable(TalentTable, "talents.csv"));
    EXPECT_EQ(asset.DefaultList()->at(0).get(), kept);
}

TEST(TalentConfigImport, AModeIsMatchedExactly) {
    TalentConfigListReactiveAsset asset;
    const std::string table =
        "Id,Name,Icon,AutoUnlockFirstLevelIfAvailable,Level.Index,Level.Description,Level.Cost,"
        "Level.StatId,Level.Value,Level.Mode\n"
        "fire,Fire,x,false,1,d,,attack,1,add";
    // "add" differs from "Add" only in case and is still refused.
    EXPECT_THROW(asset.Import(Parsing::ReadCSVTable(table, "talents.csv")),
                 Platform::FormatException);
    // The failed import leaves no list at all, not one filled in part.
    EXPECT_FALSE(asset.DefaultList());
}

}  // namespace
}  // namespace Qor::Talents
