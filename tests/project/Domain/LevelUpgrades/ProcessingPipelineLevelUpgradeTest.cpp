/*
 * Checks an upgrade whose level decides what it does to a set of value pipelines and whose next
 * level is bought from an inventory. A shared three-level configuration supplies values and costs,
 * and the fixture builds the upgrade on two empty pipelines. Running a value through a pipeline
 * shows the effect of the current level. TryUpgrade takes the cost and moves up one level, while
 * extension streams report the next cost, the maximum and whether the step is affordable.
 */
#include "project/Domain/LevelUpgrades/ProcessingPipelineLevelUpgrade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/Inventory.h"
#include "common/ProcessingPipelines/ProcessingPipeline.h"
#include "platform/core/Exceptions.h"
#include "project/Domain/LevelUpgrades/ILevelUpgradeExtensions.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::LevelUpgrades {
namespace {

using Config = ProcessingPipelineLevelUpgradeConfig;
using Pipeline = ProcessingPipelines::ProcessingPipeline<BigDouble>;

Items::SerializableInventoryItemCollection Coins(double amount) {
    return Items::SerializableInventoryItemCollection({{"soft-currency", BigDouble(amount)}});
}

// Two pipelines, "income" (added to) and "frequency" (multiplied), over three levels.
std::shared_ptr<Config> ThreeLevels() {
    auto config = std::make_shared<Config>();
    // Ids, types and the values of each level are matched by index: the first value belongs to
    // "income", the second to "frequency".
    config->ProcessingPipelineIds = {"income", "frequency"};
    config->Types = {Config::Type::Additive, Config::Type::Multiplier};
    // A cost is the price of reaching its own level, so going from 0 to 1 takes 10 and from 1 to 2
    // takes 25. Level 0 is the start and costs nothing.
    config->Levels = {{{BigDouble(1), BigDouble(1)}, {}},
                      {{BigDouble(5), BigDouble(2)}, Coins(10)},
                      {{BigDouble(9), BigDouble(4)}, Coins(25)}};
    return config;
}

struct Upgrades : ::testing::Test {
    // Construction and Initialize happen together here, so a test that expects a refusal accepts
    // it from either step. Upgrades made within one test share the fixture's pipelines and
    // inventory.
    std::shared_ptr<ProcessingPipelineLevelUpgrade> Make(std::int32_t level,
                                                         std::shared_ptr<Config> config) {
        ProcessingPipelineLevelUpgrade::PipelinesById pipelines;
        pipelines.Set("income", income);
        pipelines.Set("frequency", frequency);
        auto made = std::make_shared<ProcessingPipelineLevelUpgrade>(
            "stand", level, std::move(config), inventory, pipelines);
        made->Initialize();
        return made;
    }
    // Inside the tests this member hides the free function of the same name that builds a cost.
    BigDouble Coins() { return inventory->GetItemAmount("soft-currency").Value(); }

    std::shared_ptr<Pipeline> income = std::make_shared<Pipeline>();
    std::shared_ptr<Pipeline> frequency = std::make_shared<Pipeline>();
    std::shared_ptr<Items::Inventory> inventory = std::make_shared<Items::Inventory>();
};

TEST_F(Upgrades, EachLevelAddsAndMultipliesItsValuesAndAResetReturnsToLevelZeroAtOnce) {
    const auto upgrade = Make(0, ThreeLevels());
    int updates = 0;
    auto watch = income->OnUpdated().Subscribe([&](const Platform::Rx::Unit&) { ++updates; });
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(1));
    EXPECT_EQ(frequency->ProcessValue(BigDouble(3)), BigDouble(3));
    // Exactly enough for both steps: 10 + 25 = 35.
    inventory->Add("soft-currency", BigDouble(35));
    EXPECT_TRUE(upgrade->TryUpgrade());
    EXPECT_EQ(updates, 1);
    // A level's value replaces the previous one instead of adding to it: income gets 5, not 1 + 5.
    // Frequency is multiplied, 3 * 2 = 6.
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(5));
    EXPECT_EQ(frequency->ProcessValue(BigDouble(3)), BigDouble(6));
    // Exactly the cost of the last level: paid, nothing left.
    EXPECT_TRUE(upgrade->TryUpgrade());
    EXPECT_EQ(Coins(), BigDouble(0));
    EXPECT_EQ(upgrade->CurrentLevel().Value(), 2);
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(9));
    EXPECT_FALSE(upgrade->TryUpgrade());  // at the maximum
    // Reset takes effect on the pipelines without a new Initialize, so income is back at level 0's
    // value of 1.
    upgrade->Reset();
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(1));
    EXPECT_EQ(Coins(), BigDouble(0));  // nothing refunded
}

TEST_F(Upgrades, AnUnaffordableLevelChangesNothing) {
    const auto upgrade = Make(0, ThreeLevels());
    // One short of the 10 that level 1 costs; the refusal must leave both the level and the coins
    // alone.
    inventory->Add("soft-currency", BigDouble(9));
    EXPECT_FALSE(upgrade->TryUpgrade());
    EXPECT_EQ(upgrade->CurrentLevel().Value(), 0);
    EXPECT_EQ(Coins(), BigDouble(9));
}

TEST_F(Upgrades, DisposeTakesTheProcessorsOut) {
    const auto upgrade = Make(1, ThreeLevels());
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(5));
    upgrade->Dispose();
    // With the processor gone the input comes back unchanged, without even level 0's addition of
    // 1.
    EXPECT_EQ(income->ProcessValue(BigDouble(0)), BigDouble(0));
}

TEST_F(Upgrades, OneLevelIsTheMaximumAtOnceWithNothingToBuy) {
    auto config = ThreeLevels();
    // The highest level is the number of levels minus one, here 0, so no amount of coins buys a
    // step.
    config->Levels.resize(1);
    const auto upgrade = Make(0, config);
    EXPECT_EQ(upgrade->MaxLevel().Value(), 0);
    inventory->Add("soft-currency", BigDouble(100));
    EXPECT_FALSE(upgrade->TryUpgrade());
    std::vector<bool> max;
    std::vector<std::size_t> costs;
    std::vector<bool> affordable;
    auto a = ILevelUpgradeExtensions::IsMaxLevel(upgrade).Subscribe(
        [&](const bool& value) { max.push_back(value); });
    auto b = ILevelUpgradeExtensions::GetCostForNextLevel(upgrade).Subscribe(
        [&](const Items::SerializableInventoryItemCollection& cost) {
            costs.push_back(cost.Items().size());
        });
    auto c =
        ILevelUpgradeExtensions::CanAfford(upgrade, inventory).Subscribe([&](const bool& value) {
            affordable.push_back(value);
        });
    EXPECT_EQ(max, std::vector<bool>{true});
    EXPECT_EQ(costs, std::vector<std::size_t>{0});
    // An empty cost could always be paid, but at the maximum there is nothing to buy, so the
    // answer is false.
    EXPECT_EQ(affordable, std::vector<bool>{false});
}

TEST_F(Upgrades, TheNextLevelsCostAndItsAffordabilityFollowTheLevelAndTheInventory) {
    const auto upgrade = Make(0, ThreeLevels());
    std::vector<double> costs;
    std::vector<bool> affordable;
    auto a = ILevelUpgradeExtensions::GetCostForNextLevel(upgrade).Subscribe(
        [&](const Items::SerializableInventoryItemCollection& cost) {
            // The empty cost at the maximum is recorded as 0, which ends the expected row 10, 25,
            // 0.
            costs.push_back(cost.Items().empty() ? 0.0 : cost.Items()[0].Amount().ToDouble());
        });
    auto b =
        ILevelUpgradeExtensions::CanAfford(upgrade, inventory).Subscribe([&](const bool& value) {
            affordable.push_back(value);
        });
    inventory->Add("soft-currency", BigDouble(10));
    ASSERT_TRUE(upgrade->TryUpgrade());
    inventory->Add("soft-currency", BigDouble(25));
    ASSERT_TRUE(upgrade->TryUpgrade());
    EXPECT_EQ(costs, (std::vector<double>{10, 25, 0}));
    ASSERT_FALSE(affordable.empty());
    // The first and last answers are pinned, with a true somewhere between. The exact row is left
    // open because both coins and level can trigger a new answer.
    EXPECT_FALSE(affordable.front());
    EXPECT_FALSE(affordable.back());  // at the maximum
    EXPECT_NE(std::find(affordable.begin(), affordable.end(), true), affordable.end());
}

// Saved levels are clamped to the configured range 0 to 2: 7 becomes 2 and -1 becomes 0.
TEST_F(Upgrades, ASavedLevelBeyondTheConfigurationStartsAtTheMaximum) {
    EXPECT_EQ(Make(7, ThreeLevels())->CurrentLevel().Value(), 2);
    EXPECT_EQ(Make(-1, ThreeLevels())->CurrentLevel().Value(), 0);
}

TEST_F(Upgrades, ABrokenConfigurationOrAMissingPipelineIsRefused) {
    auto none = ThreeLevels();
    none->Levels.clear();
    EXPECT_THROW_MESSAGE(Make(0, none), Platform::ArgumentException,
                         "The level upgrade stand has no levels");
    auto shortValues = ThreeLevels();
    // Leaves level 2 with a value for "income" but none for "frequency".
    shortValues->Levels[2].Values.resize(1);
    EXPECT_THROW_MESSAGE(Make(0, shortValues), Platform::ArgumentException,
                         "The level upgrade stand level 2 has 1 values for 2 pipelines");
    auto missing = ThreeLevels();
    // Make registers just "income" and "frequency", so this id finds no pipeline.
    missing->ProcessingPipelineIds[1] = "nowhere";
    EXPECT_THROW(Make(0, missing), Platform::KeyNotFoundException);
    // Three levels are numbered 0 to 2, which makes 3 the first index out of range.
    EXPECT_THROW(Make(0, ThreeLevels())->GetCostForLevel(3), Platform::ArgumentOutOfRangeException);
}

}  // namespace
}  // namespace Qor::Falvenor::LevelUpgrades
