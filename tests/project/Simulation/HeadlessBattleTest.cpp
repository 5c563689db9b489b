/*
 * Runs whole battles without a display and checks them at two levels. Some tests look at the
 * summary after minutes of game time: equal results for equal seeds, loot in proportion to kills,
 * and the pace of the opening. Others reach into the battle's container for controllers and check
 * the starting state or the effect of one tap. A battle is built from the test configuration and a
 * seed, and moves forward when RunFrames is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Inventory/IInventory.h"
#include "platform/core/Log.h"
#include "project/Domain/Game/GameTapDamageController.h"
#include "project/Domain/Game/IGameController.h"
#include "project/Domain/Game/IGameDamageService.h"
#include "project/Domain/Game/IGameProjectileService.h"
#include "project/Domain/Game/IGameTapDamageController.h"
#include "project/Domain/Game/IGameUnitController.h"
#include "project/Domain/Game/IGameUnitLootController.h"
#include "project/Domain/Gear/IGearChestController.h"
#include "project/Domain/Heroes/IHeroController.h"
#include "project/Domain/Heroes/IHeroSelectionController.h"
#include "project/Simulation/HeadlessBattle.h"
#include "tests/project/Simulation/SimulationTestSupport.h"

namespace Qor::Falvenor::Simulation {
namespace {

constexpr std::int64_t TenMinutes = 10 * HeadlessBattle::FramesPerMinute;

// Builds a new battle on each call, so two runs share no battle object and can be compared by
// their summaries.
BattleSummary RunBattle(std::uint64_t seed, std::int64_t frames) {
    HeadlessBattle battle(Testing::GameConfiguration(), seed);
    battle.RunFrames(frames);
    return battle.Summary();
}

TEST(HeadlessBattle, TenMinutesOfTheSameSeedPlayTheSameBattle) {
    // Created before the battles, so that it also catches messages logged while they are being
    // built.
    Platform::LogCapture log;
    const BattleSummary first = RunBattle(7, TenMinutes);
    const BattleSummary second = RunBattle(7, TenMinutes);
    const BattleSummary other = RunBattle(8, TenMinutes);

    // Both summaries are printed on failure, which shows the figure that differs.
    EXPECT_EQ(first, second) << first.ToText() << second.ToText();
    EXPECT_EQ(first.frames, TenMinutes);
    // The time may carry rounding from many small steps, so it gets a margin, while the frame
    // count must match exactly.
    EXPECT_NEAR(first.seconds, 600.0, 0.01);
    EXPECT_NE(first, other) << "another seed played exactly the same battle";
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

// Each defeat pays 6 to 10 soft currency (loot.json: GoldDropMax 10, GoldDropMin 4) on top of the
// starting inventory's 100, and keys only add to the starting one.
TEST(HeadlessBattle, EveryKillPaysItsLootIntoThePlayersInventory) {
    const BattleSummary summary = RunBattle(3, 3 * HeadlessBattle::FramesPerMinute);
    // Without a kill the bounds below would all collapse to the starting amounts and prove nothing
    // about loot.
    ASSERT_GT(summary.kills, 0);
    // Takes off the starting 100. With 50 kills, for example, the rest must lie between 300 and
    // 500.
    const double earned = summary.softCurrency.ToDouble() - 100.0;
    EXPECT_GE(earned, 6.0 * static_cast<double>(summary.kills));
    EXPECT_LE(earned, 10.0 * static_cast<double>(summary.kills));
    EXPECT_GE(summary.keys, BigDouble::One);
    // Allows at most one key for each kill on top of the starting one.
    EXPECT_LE(summary.keys.ToDouble(), 1.0 + static_cast<double>(summary.kills));
}

// The data set is tuned so that the first minutes feel like a game and the level lasts the first
// hour: a first stage of tens of seconds, a level-up within the first two minutes, and the later
// stages, each longer than the one before, still ahead after five minutes.
TEST(HeadlessBattle, TheFirstMinutesPlayLikeAGame) {
    HeadlessBattle battle(Testing::GameConfiguration(), 1);
    const auto game = battle.Container().Get<Game::IGameController>();
    // The level of the hero selected at the start; level-ups of another hero would not be counted.
    const auto level = battle.SelectedHero()->Value()->Level();
    // -1 means "not yet". If an event does not happen, the value stays negative and fails the
    // lower bound further down.
    double firstStageEnds = -1, firstLevelUp = -1;
    const auto stages = game->StageController()->CurrentStageIndex().Subscribe([&](int index) {
        // Reaching stage 2 marks the end of stage 1. The test for a negative time keeps the first
        // arrival if the index comes back to 2 later.
        if (index == 2 && firstStageEnds < 0) firstStageEnds = battle.Engine().GetClock().Time();
    });
    const auto levels = level->OnLevelUp().Subscribe([&] {
        if (firstLevelUp < 0) firstLevelUp = battle.Engine().GetClock().Time();
    });
    // Runs after both subscriptions are made, so that no early event is missed.
    battle.RunFrames(5 * HeadlessBattle::FramesPerMinute);

    EXPECT_GE(firstStageEnds, 10.0);
    EXPECT_LE(firstStageEnds, 60.0);
    EXPECT_GE(firstLevelUp, 20.0);
    EXPECT_LE(firstLevelUp, 120.0);
    const BattleSummary summary = battle.Summary();
    EXPECT_GE(summary.stageReached, 2);
    EXPECT_LE(summary.stageReached, 4);
    EXPECT_GE(summary.heroLevel, 2);
    EXPECT_LE(summary.playerDeaths, 8);
}

// The first checks are made before a frame has run: the player's unit, its position, the selected
// hero and stage 1 must all be in place once the battle is constructed.
TEST(HeadlessBattle, StartsTheFirstHerosUnitThroughTheContainersBindings) {
    HeadlessBattle battle(Testing::GameConfiguration(), 1);
    auto& container = battle.Container();
    const auto game = container.Get<Game::IGameController>();
    const auto heroes = container.Get<Heroes::IHeroSelectionController>();

    const auto& player = game->PlayerUnit().Value();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Config()->TypeId, "knight");
    EXPECT_EQ(player->Position(), (Platform::Vector2{15, 25}));
    EXPECT_EQ(heroes->SelectedHero().Value(), battle.SelectedHero()->Value());
    EXPECT_EQ(heroes->SelectedHero().Value()->Config()->Id, "knight");
    EXPECT_EQ(game->StageController()->CurrentStageIndex().Value(), 1);
    // The tickables (projectiles and taps) are ticked by the container's tick provider.
    EXPECT_TRUE(container.HasValue<Game::IGameTapDamageController>());
    EXPECT_TRUE(container.HasValue<Gear::IGearChestController>());

    battle.RunFrames(1);
    const int stageTarget =
        game->StageController()->CurrentStage().Value()->UnitSpawnerConfig.TargetSpawnCount;
    // One is taken off for the player's own unit, which is among the active units. The rest may
    // not exceed the stage's spawn target, and the next check asks for at least one.
    EXPECT_LE(game->ActiveUnits().Count() - 1, stageTarget);
    EXPECT_GT(game->ActiveUnits().Count(), 1);
}

TEST(HeadlessBattle, ATapOnAnEnemyHurtsItThroughTheBoundController) {
    HeadlessBattle battle(Testing::GameConfiguration(), 1);
    // Gives the spawner time to put an enemy on the field.
    battle.RunFrames(60);
    const auto game = battle.Container().Get<Game::IGameController>();
    std::shared_ptr<Game::IGameUnitController> enemy;
    // The loop does not stop at a match, so it ends with the last living enemy in the list. Dead
    // units are passed over, since they have no health left to lose.
    for (const auto& unit : game->ActiveUnits())
        if (unit->Side() == Game::GameUnitSide::Enemy && unit->Health().IsAlive()) enemy = unit;
    ASSERT_NE(enemy, nullptr);
    // Copied by value, so the tap cannot change the number it is compared with.
    const BigDouble before = enemy->Health().CurrentHealth().Value();

    // No frame runs between the tap and the checks, so the damage and the hit count must both be
    // in effect when OnTap returns.
    battle.Container().Get<Game::IGameTapDamageController>()->OnTap(enemy->Position());

    EXPECT_LT(enemy->Health().CurrentHealth().Value(), before);
    EXPECT_EQ(battle.Container()
                  .Get<Game::IGameTapDamageController>()
                  ->HitsSinceLastSupportAttack()
                  .Value(),
              1);
}

// Fills a summary by hand, with no battle, and compares the whole text, including the final line
// break. 600.0000001 must print as "600.0", with one decimal, and the experience shares a line
// with the hero's level.
TEST(HeadlessBattleSummary, PrintsOneLinePerFigure) {
    BattleSummary summary;
    summary.frames = 36000;
    summary.seconds = 600.0000001;
    summary.kills = 543;
    summary.stageReached = 5;
    summary.playerDeaths = 10;
    summary.softCurrency = BigDouble(4490);
    summary.keys = BigDouble(12);
    summary.heroLevel = 10;
    summary.heroExperience = BigDouble(6512);
    EXPECT_EQ(summary.ToText(),
              "Battle: 36000 frames, 600.0 s of game time\n"
              "Kills: 543\n"
              "Stage reached: 5\n"
              "Player deaths: 10\n"
              "Soft currency: 4490\n"
              "Gear-chest keys: 12\n"
              "Hero level: 10 (6512 experience)\n");
}

}  // namespace
}  // namespace Qor::Falvenor::Simulation
