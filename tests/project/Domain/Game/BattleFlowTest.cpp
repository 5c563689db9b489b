/*
 * Drives levels, stages and restarts on a headless battle and checks how kills and the player's
 * death move them. Initialize starts the first run; after that a test defeats units by dealing
 * damage equal to their maximum health. An enemy's defeat changes the stage countdown inside the
 * damage call, so it can be read at once, while the player's death leads to a restart only when
 * the engine runs a further frame. The spawner's count of Enable calls tells how many runs have
 * begun, the first one included.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/project/Domain/Game/BattleFlowFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::EventLog;
using Testing::FlowBattle;
using Testing::Level;
using Testing::Stat;
using Testing::UnitPtr;

// Level and stage numbering both start at 1 in play. The level index is -1 until Initialize, which
// skips level 0 although this one has a stage with a target. Entry 0 of a level's stages is a
// placeholder, so the targets 3 and 4 sit at stages 1 and 2, and the countdown begins at 3.
TEST(BattleFlow, TheFirstRunPlaysLevelOneAtStageOne) {
    FlowBattle f({Level("zero", {1}), Level("one", {3, 4})});
    EXPECT_EQ(f.levelSelection->CurrentLevelIndex().Value(), -1);
    f.levelSelection->Initialize();
    EXPECT_EQ(f.levelSelection->CurrentLevelIndex().Value(), 1);
    EXPECT_EQ(f.levelSelection->CurrentLevel().Value()->Id, "one");
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 1);
    EXPECT_EQ(f.stages->CurrentStage().Value(), f.levelSelection->Levels()[1]->Stages[1]);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(3));
    ASSERT_NE(f.game->PlayerUnit().Value(), nullptr);
    EXPECT_EQ(f.game->PlayerUnit().Value()->SpawnPosition(), (Platform::Vector2{15, 25}));
}

TEST(BattleFlow, ThreeKillsOfATargetOfThreeMoveStageOneToTwo) {
    FlowBattle f({Level("zero", {}), Level("one", {3, 5, 2})});
    f.levelSelection->Initialize();
    // Subscribing delivers the current index straight away, so the list starts with 1, and the 2
    // after it is the only real change.
    std::vector<int> indexes;
    const auto watch =
        f.stages->CurrentStageIndex().Subscribe([&](int i) { indexes.push_back(i); });
    // Two kills take the countdown from 3 to 1 and leave the stage alone. The third reaches zero,
    // and the same damage call moves on to stage 2 and loads its target of 5, with no frame
    // needed.
    for (int i = 0; i < 2; ++i) f.Defeat(f.Enemy({1, 1}));
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(1));
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 1);
    f.Defeat(f.Enemy({1, 1}));
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 2);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(5));
    EXPECT_EQ(indexes, (std::vector<int>{1, 2}));
}

// The targets are 1 and 2, so one kill reaches the last stage. Two more finish it, and with no
// stage after it the countdown is refilled to 2 while the index stays at 2. Code that waits for an
// index change therefore gets no signal that the last stage was completed.
TEST(BattleFlow, TheLastStageRepeatsWithoutAnIndexChange) {
    FlowBattle f({Level("zero", {}), Level("one", {1, 2})});
    f.levelSelection->Initialize();
    f.Defeat(f.Enemy({1, 1}));
    ASSERT_EQ(f.stages->CurrentStageIndex().Value(), 2);
    int changes = 0;
    const auto watch = f.stages->CurrentStageIndex().Subscribe([&](int) { ++changes; });
    for (int i = 0; i < 2; ++i) f.Defeat(f.Enemy({1, 1}));
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 2);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(2));
    EXPECT_EQ(changes, 1);  // the current value at subscription only
}

TEST(BattleFlow, ThePlayersDefeatIsNotCounted) {
    FlowBattle f({Level("zero", {}), Level("one", {3})});
    f.levelSelection->Initialize();
    // No frame runs after this, so an unchanged 3 means the defeat was ignored, not that a restart
    // refilled the countdown.
    f.Defeat(f.game->PlayerUnit().Value());
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(3));
}

TEST(BattleFlow, ThePlayersDeathRestartsTheLevelAtItsStageOnTheNextUpdate) {
    FlowBattle f({Level("zero", {}), Level("one", {1, 1, 4, 4})});
    f.levelSelection->Initialize();
    f.battle.engine.Step(0.1f);  // the watch takes hold of the player's unit
    // Stages 1 and 2 need one kill each, which brings the run to stage 3 with its target of 4. The
    // extra kill below lowers the countdown to 3, so that reading 4 after the death proves the
    // stage began afresh.
    for (int i = 0; i < 2; ++i) f.Defeat(f.Enemy({1, 1}));
    ASSERT_EQ(f.stages->CurrentStageIndex().Value(), 3);
    f.Defeat(f.Enemy({1, 1}));
    const auto survivor = f.Enemy({2, 2});
    const UnitPtr dead = f.game->PlayerUnit().Value();
    f.battle.engine.Step(0.1f);
    f.Defeat(dead);
    EXPECT_EQ(f.game->PlayerUnit().Value(), dead);  // not inside the damage call
    EXPECT_EQ(f.spawner->enables, 1);
    f.battle.engine.Step(0.1f);
    EXPECT_EQ(f.spawner->enables, 2);
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 3);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(4));
    const UnitPtr fresh = f.game->PlayerUnit().Value();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, dead);
    EXPECT_TRUE(fresh->Health().IsAlive());
    // The restart clears the field before it makes the new player unit. The survivor was never
    // hit; it no longer counts as alive because disabling the spawner disposes the units in play.
    EXPECT_EQ(f.game->ActiveUnits().Items(), std::vector<UnitPtr>{fresh});
    EXPECT_FALSE(survivor->Health().IsAlive());
    // The next death restarts again, once.
    f.battle.engine.Step(0.1f);
    // The frame stepped just before lets the new run's watch pick up the fresh unit. Ten more
    // frames then pass, enough for a repeated restart to show as a count above 3.
    f.Defeat(fresh);
    f.battle.Run(1.0);
    EXPECT_EQ(f.spawner->enables, 3);
}

// Guards against a restart in the middle of an area attack, which would dispose units the attack
// has still to reach. The player's death comes first in the log, yet the orc is hit and defeated
// after it.
TEST(BattleFlow, APlayerKilledInsideAnAreaAttackRestartsOnlyAfterTheAttackHasWalkedItsCircle) {
    FlowBattle f({Level("zero", {}), Level("one", {10})},
                 Battle::Unit("hero", {Stat("MaxHealth", 5)}));
    // Bound under its Id, the name by which the golem's action list refers to it.
    f.battle.Bind(Action("quake", "Attack", 3, 1, {3}));
    f.levelSelection->Initialize();
    const UnitPtr player = f.game->PlayerUnit().Value();
    // The golem stands 1 unit from the player at (15, 25) and about 1.41 from the orc at (15, 26),
    // so both are inside the range of 3. Its 5 damage equals the health of each, so one quake
    // kills both.
    const auto quaker = f.battle.Spawn(
        Battle::Unit("golem", {Stat("MaxHealth", 100), Stat("Damage", 5)}, {"quake"}), {16, 25},
        GameUnitSide::Enemy);
    const auto bystander = f.Enemy({15, 26}, 5);
    EventLog log(*f.battle.damage);
    f.battle.Run(1.5);  // the golem's quake is ready and the player within reach
    ASSERT_FALSE(player->Health().IsAlive());
    const std::vector<std::string> expected = {"attack:hero",  "before:hero", "damage:hero:5",
                                               "defeat:hero",  "attack:orc",  "before:orc",
                                               "damage:orc:5", "defeat:orc"};
    // Stops the test before the slice below could run past the end of a shorter log. Only the
    // first eight events are compared, so later ones do not matter.
    ASSERT_GE(log.events.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(log.events.begin(), log.events.begin() + 8), expected);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(10));  // restarted
    EXPECT_EQ(f.spawner->enables, 2);
    (void)quaker;
    (void)bystander;
}

// StartLevel must check its arguments before it touches the running level. A level with targets 3
// and 3 holds three entries counting the placeholder, so only indexes 1 and 2 can be played; level
// "zero" holds the placeholder alone and has no playable index.
TEST(BattleFlow, AStartThatNamesNoPlayableStageIsRefusedBeforeAnythingChanges) {
    FlowBattle f({Level("zero", {}), Level("one", {3, 3})});
    f.levelSelection->Initialize();
    // Brings the countdown to 2, so a refused start that had reset the stage would be noticed as a
    // 3.
    f.Defeat(f.Enemy({1, 1}));
    const UnitPtr player = f.game->PlayerUnit().Value();
    const UnitPtr enemy = f.Enemy({2, 2});
    ASSERT_NE(player, nullptr);
    EXPECT_THROW_MESSAGE(f.game->StartLevel(f.levelSelection->Levels()[1], 3),
                         Platform::ArgumentOutOfRangeException,
                         "Stage index 3 is not a playable stage of a level with 3 stages.");
    EXPECT_THROW_MESSAGE(f.game->StartLevel(f.levelSelection->Levels()[1], 0),
                         Platform::ArgumentOutOfRangeException,
                         "Stage index 0 is not a playable stage of a level with 3 stages.");
    EXPECT_THROW_MESSAGE(f.game->StartLevel(f.levelSelection->Levels()[0], 1),
                         Platform::ArgumentOutOfRangeException,
                         "Stage index 1 is not a playable stage of a level with 1 stages.");
    EXPECT_THROW_MESSAGE(f.game->StartLevel(nullptr, 1), Platform::ArgumentNullException,
                         "Value cannot be null.");
    // The running level goes on as it was: the same player's unit and enemy in play, no new run,
    // and its stage countdown still counts.
    EXPECT_EQ(f.game->PlayerUnit().Value(), player);
    EXPECT_TRUE(player->Health().IsAlive());
    EXPECT_EQ(f.game->ActiveUnits().Items(), (std::vector<UnitPtr>{player, enemy}));
    EXPECT_EQ(f.spawner->enables, 1);
    EXPECT_EQ(f.stages->CurrentStageIndex().Value(), 1);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(2));
    f.Defeat(enemy);
    EXPECT_EQ(f.stages->UnitsLeftToDefeat().Value(), BigDouble(1));
}

// Two runs start before any frame passes, so the watch of the first must be gone by the time the
// player dies. The count goes from 2 to 3; a watch left over from the first run could ask for a
// restart of its own.
TEST(BattleFlow, AWatchEndsWithItsRunSoARestartHappensOncePerDeath) {
    FlowBattle f({Level("zero", {}), Level("one", {3})});
    f.levelSelection->Initialize();
    f.game->StartLevel(f.levelSelection->CurrentLevel().Value(), 1);  // a second run, same frame
    f.battle.Run(0.3);
    ASSERT_EQ(f.spawner->enables, 2);
    f.Defeat(f.game->PlayerUnit().Value());
    f.battle.Run(0.3);
    EXPECT_EQ(f.spawner->enables, 3);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
