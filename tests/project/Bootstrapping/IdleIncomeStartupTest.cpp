/*
 * Launches the game with the idle-income features added as extra install steps and checks what the
 * player earns, both while playing and while away. Each launch gets the game's usual assets plus
 * the idle ones and a chosen start time. Two launches inside one test share the same data folder,
 * so the second reads what the first saved, and the gap between their start times is the time
 * away. The last test changes only the order of the steps, to show that idle income depends on the
 * generators being installed before it.
 */
#include "tests/project/Bootstrapping/ProjectStartupSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Inventory/IInventory.h"
#include "common/Saving/ISaveDataController.h"
#include "platform/core/Culture.h"
#include "platform/core/TypeName.h"
#include "platform/engine/Scene.h"
#include "project/Bootstrapping/IdleIncomeFeatures.h"
#include "project/Domain/IdleIncome/IIdleIncomeController.h"
#include "project/Domain/IdleIncome/IdleIncomeSaveDataController.h"
#include "project/Domain/IncomeGenerators/IIncomeGenerator.h"
#include "project/Domain/LevelUpgrades/ILevelUpgrade.h"
#include "project/Domain/LevelUpgrades/LevelUpgradesSaveDataController.h"
#include "project/Domain/Saving/GameSaveData.h"
#include "project/Domain/Saving/GameSaveDataController.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Platform::DateTimeOffset;
using Platform::TimeSpan;
using Saving::Testing::SaveFolder;
using Testing::Launch;
using Step = BootstrapProjectInternal::ExtraInstallStep;

// Reference time for all the tests: the later launches are expressed as offsets from it, so no
// expectation depends on the real clock.
const DateTimeOffset FirstLaunch = DateTimeOffset::Parse("2024-05-01T10:00:00Z");

Testing::AssetList IdleAssets() {
    auto assets = Testing::GameAssets(Testing::GameConfiguration());
    for (auto& asset : IdleIncomeFeatures::ConfigurationAssets()) assets.push_back(asset);
    return assets;
}

// The idle steps in the order given by name.
std::vector<Step> StepsInOrder(const std::vector<std::string>& names) {
    // The outer loop runs over the names, so the result follows the caller's order and not that of
    // Steps(). A name that matches no step is skipped without an error, which makes a misspelt
    // name look like a step left out.
    std::vector<Step> steps;
    for (const std::string& name : names)
        for (const Step& step : IdleIncomeFeatures::Steps())
            if (step.name == name) steps.push_back(step);
    return steps;
}

// Fixture whose save folder outlives the individual launches of a test, which is what lets a
// second launch act as a returning player.
class IdleStartup : public ::testing::Test, protected SaveFolder {
protected:
    // The current culture is shared by the whole process, so it is put back here; otherwise a
    // culture left by one launch would carry over into the next test.
    ~IdleStartup() override { Platform::Culture::SetCurrent(Platform::Culture::Invariant()); }

    // Builds a launch at the given time and runs its start-up. The steps must be assigned before
    // Start, because the start-up is what runs them. The bootstrapped check is an EXPECT because
    // gtest's ASSERT macros need a function returning void, so a failed start-up is reported but
    // the launch is still returned.
    std::unique_ptr<Launch> Start(DateTimeOffset at, std::vector<Step> steps) {
        auto launch = std::make_unique<Launch>(dataFolder, IdleAssets(), at);
        launch->Project().extraInstallSteps = std::move(steps);
        launch->Start();
        EXPECT_TRUE(launch->runner->IsBootstrapped().Value());
        return launch;
    }
    static BigDouble Coins(Launch& launch) {
        return launch.Container().Get<Items::IInventory>()->GetItemAmount("soft-currency").Value();
    }
};

TEST_F(IdleStartup, AProjectThatRunsTheThreeStepsInOrderPaysUpgradesAndSavesThem) {
    auto launch = Start(FirstLaunch, IdleIncomeFeatures::Steps());
    auto& container = launch->Container();
    const auto upgrade = container.Get<LevelUpgrades::ILevelUpgrade>("LemonadeStand");
    const auto generator = container.Get<IncomeGenerators::IIncomeGenerator>("LemonadeStand");
    EXPECT_EQ(generator->LevelUpgrade(), upgrade);
    EXPECT_EQ(generator->IncomePerTick().Value(), BigDouble(5));
    EXPECT_EQ(generator->IncomeTicksPerSecond().Value(), BigDouble(1));

    // Ticked by the run's tick provider: one payout of 5 a second.
    const BigDouble before = Coins(*launch);
    // The 61 frames have to contain exactly one income tick; a different frame length or tick rate
    // would need another count.
    for (int frame = 0; frame < 61; ++frame) launch->Frame();
    EXPECT_EQ(Coins(*launch), before + BigDouble(5));

    // Grants the coins first so that the upgrade can be paid for, whatever the starting balance
    // is.
    container.Get<Items::IInventory>()->Add("soft-currency", BigDouble(50));
    ASSERT_TRUE(upgrade->TryUpgrade());
    EXPECT_EQ(generator->IncomePerTick().Value(), BigDouble(8.5));

    // Both save-data controllers are written with the saved game.
    std::vector<std::string> names;
    for (const auto& controller : container.GetAllOfType<Qor::Saving::ISaveDataController>())
        names.push_back(Platform::TypeNameOf(*controller));
    EXPECT_NE(std::find(names.begin(), names.end(),
                        Platform::TypeName<LevelUpgrades::LevelUpgradesSaveDataController>()),
              names.end());
    EXPECT_NE(std::find(names.begin(), names.end(),
                        Platform::TypeName<IdleIncome::IdleIncomeSaveDataController>()),
              names.end());
    // The upgrade reaches the save file during this frame, so the file is read only afterwards.
    // Reading it back through the serializer checks what was written and not just the objects in
    // memory.
    launch->Frame();
    const auto saved =
        serializer->DeserializeFrom<std::shared_ptr<Saving::GameSaveData>>(SaveFile());
    EXPECT_EQ(saved->LevelUpgradesSaveData->LevelsPerId.At("LemonadeStand"), 1);
    // A new player is not paid for the time before the first launch.
    EXPECT_EQ(saved->IdleIncomeSaveData->LastClaimedTime, FirstLaunch);
    EXPECT_FALSE(launch->engine.GetScene("s_IdlePopUp").IsLoaded());
}

TEST_F(IdleStartup, AReturningPlayerIsOfferedTheCappedIncomeOnceAndCollectsIt) {
    // The first launch is a temporary: it runs one frame, which saves the claim time, and is
    // destroyed at the end of this statement, before the second launch opens the same folder.
    Start(FirstLaunch, IdleIncomeFeatures::Steps())->Frame();
    auto launch = Start(FirstLaunch + TimeSpan::FromHours(3), IdleIncomeFeatures::Steps());
    // Gives the pop-up scene frames to load before it is looked for.
    for (int frame = 0; frame < 20; ++frame) launch->Frame();
    const auto idle = launch->Container().Get<IdleIncome::IIdleIncomeController>();
    // Three hours have passed but only two count. At 5 coins per tick and one tick per second, 2
    // hours are 7200 ticks, so the reward is 5 * 7200 = 36000.
    EXPECT_EQ(idle->CurrentIdleTime(), TimeSpan::FromHours(2));
    EXPECT_EQ(idle->LastIdleReward(), BigDouble(5 * 7200));
    EXPECT_TRUE(launch->engine.GetScene("s_IdlePopUp").IsLoaded());
    // Read right before the claim with no frame in between, so ordinary income from the generator
    // cannot enter the difference.
    const BigDouble before = Coins(*launch);
    idle->ClaimIdleReward();
    EXPECT_EQ(Coins(*launch), before + BigDouble(36000));
    for (int frame = 0; frame < 20; ++frame) launch->Frame();
    EXPECT_FALSE(launch->engine.GetScene("s_IdlePopUp").IsLoaded());
    EXPECT_EQ(idle->LastIdleReward(), BigDouble(0));
}

// Uses the same three-hour absence as the test above, but idle income is installed while there are
// no generators yet. The reward is then zero and no pop-up opens, yet the claim time still moves
// on to the second launch, so those three hours cannot be claimed later.
TEST_F(IdleStartup, IdleIncomeInstalledBeforeTheGeneratorsEarnsNothing) {
    const std::vector<std::string> order{"level upgrades", "idle income", "income generators"};
    Start(FirstLaunch, StepsInOrder(order))->Frame();
    auto launch = Start(FirstLaunch + TimeSpan::FromHours(3), StepsInOrder(order));
    for (int frame = 0; frame < 20; ++frame) launch->Frame();
    const auto idle = launch->Container().Get<IdleIncome::IIdleIncomeController>();
    EXPECT_EQ(idle->LastIdleReward(), BigDouble(0));
    EXPECT_EQ(idle->LastClaimedTime().Value(), FirstLaunch + TimeSpan::FromHours(3));
    EXPECT_FALSE(launch->engine.GetScene("s_IdlePopUp").IsLoaded());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
