/*
 * Checks what the enemy and player AI decide frame by frame: their state, their steering target,
 * their chosen enemy and the use of their actions. Most tests run in a Field, whose units do not
 * walk by themselves, so a test places them and reads the decision after a frame. Others build a
 * Battle directly where they need scripted random draws, other AI settings or real movement. A
 * decision generally takes one frame to change state and the next to act on it, so the number of
 * frames stepped before a check matters. Defeated units return through a pool, and some tests
 * follow one object from one life into the next.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/services/ScriptedRandom.h"
#include "project/Domain/Game/GameUnitEnemyAIController.h"
#include "project/Domain/Game/GameUnitPlayerAIController.h"
#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// Casting to a reference makes a unit with another kind of AI throw std::bad_cast and fail the
// test, instead of yielding a null pointer. PlayerAI below works the same way.
GameUnitEnemyAIController& EnemyAI(const UnitPtr& unit) {
    return dynamic_cast<GameUnitEnemyAIController&>(*unit->AIController());
}
GameUnitPlayerAIController& PlayerAI(const UnitPtr& unit) {
    return dynamic_cast<GameUnitPlayerAIController&>(*unit->AIController());
}

// Units that keep their fallback presenters: the tests place them by hand.
struct Field {
    Battle battle{Battle::NoPresenters{}};
    std::shared_ptr<GameUnitConfig> hero = Battle::Unit("hero", {Stat("MaxHealth", 100)});
    std::shared_ptr<GameUnitConfig> orc = Battle::Unit("orc", {Stat("MaxHealth", 100)});

    UnitPtr Player(Platform::Vector2 at) {
        auto unit = battle.Spawn(hero, at, GameUnitSide::Player);
        // Spawning on the player side does not by itself make the unit the game's player, so it is
        // set here.
        battle.game->player.Set(unit);
        return unit;
    }
    // Without a config, the enemy is the plain orc with 100 health and no actions.
    UnitPtr Enemy(Platform::Vector2 at, std::shared_ptr<GameUnitConfig> config = nullptr) {
        return battle.Spawn(config ? config : orc, at, GameUnitSide::Enemy);
    }
    void Frame(float deltaTime = 0.25f) { battle.engine.Step(deltaTime); }
};

// The chase radius is 12 by default, so the enemy at 10 starts chasing and the one at 12.5 does
// not. Both begin by wandering and decide in their first frame.
TEST(EnemyAI, AWanderingEnemyChasesTheLivingPlayerWithinChaseRadius) {
    Field f;
    f.Player({0, 0});
    const auto near = f.Enemy({10, 0});
    const auto far = f.Enemy({12.5f, 0});
    EXPECT_EQ(EnemyAI(near).State().Value(), GameUnitEnemyAIState::Wander);
    f.Frame();
    EXPECT_EQ(EnemyAI(near).State().Value(), GameUnitEnemyAIState::Chase);
    EXPECT_EQ(EnemyAI(far).State().Value(), GameUnitEnemyAIState::Wander);
}

// A chase starts within 12 but ends beyond 18, so a player moving around the edge of the radius
// does not make the enemy switch back and forth.
TEST(EnemyAI, AChasingEnemyBeyondOneAndAHalfChaseRadiiWandersAndDrawsAStepAtOnce) {
    Field f;
    const auto player = f.Player({0, 0});
    const auto enemy = f.Enemy({10, 0});
    f.Frame();
    ASSERT_EQ(EnemyAI(enemy).State().Value(), GameUnitEnemyAIState::Chase);
    Battle::Place(player, {-7.9f, 0});  // 17.9 away: within 1.5 x 12
    f.Frame();
    EXPECT_EQ(EnemyAI(enemy).State().Value(), GameUnitEnemyAIState::Chase);
    Battle::Place(player, {-8.5f, 0});  // 18.5 away
    f.Frame();
    EXPECT_EQ(EnemyAI(enemy).State().Value(), GameUnitEnemyAIState::Wander);
    // The frame that gives up the chase leaves the timer at 0, so the following frame draws a
    // wander step without any wait.
    EXPECT_EQ(EnemyAI(enemy).WanderCooldownTimer(), 0.0f);
    f.Frame();
    auto& ai = EnemyAI(enemy);
    EXPECT_GE(ai.WanderCooldownTimer(), 1.0f);  // drawn from the wander cooldown range
    EXPECT_LE(ai.WanderCooldownTimer(), 2.0f);
    // The enemy has not moved from (10, 0), so the distance to its target is the drawn step
    // length. The small tolerance covers rounding in the direction and the length.
    const float step = (ai.SteeringTarget().Value() - Platform::Vector2{10, 0}).Length();
    EXPECT_GE(step, 1.0f - 1e-5f);
    EXPECT_LE(step, 2.0f + 1e-5f);
}

// Each step takes three values from the script, so a change in the order of draws would hand a
// value to the wrong use. The first direction becomes (0, 1), and 1.5 along it from (5, 5) gives
// (5, 6.5). The enemy has no movement speed and stays there, so the second step, 2 along (-1, 0),
// gives (3, 5).
TEST(EnemyAI, AWanderStepDrawsDirectionLengthAndTimeInThatOrder) {
    auto random = std::make_shared<Platform::Services::ScriptedRandom>();
    // direction (normalised from (0, 0.5)), length, time; then a second step after the timer.
    random->Enqueue(Platform::Vector2{0, 0.5f}).Enqueue(1.5f).Enqueue(1.0f);
    random->Enqueue(Platform::Vector2{-0.2f, 0}).Enqueue(2.0f).Enqueue(1.5f);
    Battle battle{HeadlessWorldPresenterSettings{}, random};
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {5, 5}, GameUnitSide::Enemy);
    battle.engine.Step(0.5f);
    EXPECT_EQ(EnemyAI(enemy).SteeringTarget().Value(), (Platform::Vector2{5, 6.5f}));
    EXPECT_EQ(EnemyAI(enemy).WanderCooldownTimer(), 1.0f);
    battle.engine.Step(0.5f);
    battle.engine.Step(0.5f);
    EXPECT_EQ(EnemyAI(enemy).WanderCooldownTimer(), 0.0f);
    // The frame in which the timer reaches 0 draws nothing yet, so the second step's three values
    // are still waiting.
    EXPECT_EQ(random->Remaining(), 3u);
    battle.engine.Step(0.5f);  // the timer has run out: the second step
    EXPECT_EQ(EnemyAI(enemy).SteeringTarget().Value(), (Platform::Vector2{3, 5}));
    EXPECT_EQ(random->Remaining(), 0u);
}

TEST(EnemyAI, AnEnemyWhoseOnlyActionCoolsDownSteersWithinItsRangeThenStands) {
    Field f;
    f.battle.Bind(Action("bite", "Attack", 3, 2, {1}));
    const auto enemy = f.Enemy({10, 0}, Battle::Unit("orc", {Stat("MaxHealth", 100)}, {"bite"}));
    f.Player({0, 0});
    f.Frame();  // wander -> chase
    f.Frame();  // chase: the new action still cools down
    const auto target = EnemyAI(enemy).SteeringTarget().Value();
    // The enemy aims at 95 percent of its action's range from the player: 0.95 times 3 is 2.85, on
    // the line between them.
    EXPECT_NEAR(target.x, 2.85f, 1e-5f);
    EXPECT_EQ(target.y, 0.0f);
    Battle::Place(enemy, {2.5f, 0});
    f.Frame();
    // At 2.5 it is already inside 2.85, so its target is its own position and it stands.
    EXPECT_EQ(EnemyAI(enemy).SteeringTarget().Value(), (Platform::Vector2{2.5f, 0}));
}

TEST(EnemyAI, AnEnemyWithoutActionsApproachesToNinetyFiveUnits) {
    auto config = Battle::DefaultEnemyAI();
    // The distance of 200 is far outside the default radius, so it is widened to let the chase
    // begin.
    config.ChaseRadius = 300.0f;
    Battle battle{HeadlessWorldPresenterSettings{},
                  std::make_shared<Platform::Services::SeededRandom>(3), config};
    const auto player =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    battle.game->player.Set(player);
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {0, 200}, GameUnitSide::Enemy);
    battle.engine.Step(0.25f);
    battle.engine.Step(0.25f);
    // The first frame only switches to chasing and the second sets this target. With no action to
    // take a range from, 95 is what the same 95 percent gives for a range of 100.
    EXPECT_EQ(EnemyAI(enemy).SteeringTarget().Value(), (Platform::Vector2{0, 95}));
}

// The halving already applies at spawn, before any frame has run, because a new enemy wanders. It
// goes away with the change to chasing: 4 is read as 2 and then as 4 again.
TEST(EnemyAI, AWanderingEnemyWalksAtHalfItsChasingSpeed) {
    Field f;
    const auto enemy =
        f.Enemy({10, 0}, Battle::Unit("orc", {Stat("MaxHealth", 10), Stat("MovementSpeed", 4)}));
    EXPECT_EQ(enemy->Stats().MovementSpeed()->Value(), BigDouble(2));
    f.Player({0, 0});
    f.Frame();
    ASSERT_EQ(EnemyAI(enemy).State().Value(), GameUnitEnemyAIState::Chase);
    EXPECT_EQ(enemy->Stats().MovementSpeed()->Value(), BigDouble(4));
}

TEST(EnemyAI, NoEnemyChasesAPlayerAtZeroHealthAndAChaserGivesUp) {
    Field f;
    const auto player = f.Player({0, 0});
    const auto chaser = f.Enemy({10, 0});
    f.Frame();
    ASSERT_EQ(EnemyAI(chaser).State().Value(), GameUnitEnemyAIState::Chase);
    // Takes the player's whole health. The late enemy is spawned afterwards and well within the
    // chase radius, so only the player's health can hold it back.
    f.battle.damage->Damage(player, BigDouble(100));
    const auto late = f.Enemy({5, 0});
    f.Frame();
    EXPECT_EQ(EnemyAI(chaser).State().Value(), GameUnitEnemyAIState::Wander);
    f.Frame();
    EXPECT_EQ(EnemyAI(late).State().Value(), GameUnitEnemyAIState::Wander);
}

TEST(EnemyAI, AnEnemyKilledDuringItsUseFightsAgainInItsNextLife) {
    Field f;
    // The projectile flies at speed 1, so its 10 units take 10 seconds and the use stays
    // unfinished for the rest of the test.
    f.battle.Bind(Action("spit", "ProjectileAttack", 20, 1, {0.5, 1}));
    const auto spitter = Battle::Unit("orc", {Stat("MaxHealth", 10)}, {"spit"});
    const auto player = f.Player({0, 0});
    const auto enemy = f.Enemy({10, 0}, spitter);
    // A plain address, kept only to recognise the object when the pool hands it out again.
    const auto* ai = enemy->AIController().get();
    for (int i = 0; i < 6; ++i) f.Frame();  // ready after one second: it spits (10 s of flight)
    ASSERT_TRUE(EnemyAI(enemy).IsExecutingAction());
    f.battle.damage->Damage(enemy, BigDouble(10));  // killed while its projectile flies
    // Long enough for the defeated unit to go back to its pool, but too short for the projectile
    // to land. The executing flag must therefore be cleared with the old life, not by the end of
    // the use.
    f.battle.Run(5.25, 0.25f);
    const auto again = f.Enemy({10, 0}, spitter);
    ASSERT_EQ(again->AIController().get(), ai);  // the same AI object, from the pool
    EXPECT_FALSE(EnemyAI(again).IsExecutingAction());
    f.Frame();
    EXPECT_EQ(EnemyAI(again).State().Value(), GameUnitEnemyAIState::Chase);
    (void)player;
}

TEST(EnemyAI, TheHalfSpeedOfAWanderingLifeEndsWithThatLife) {
    Field f;
    const auto walker = Battle::Unit("walker", {Stat("MaxHealth", 10), Stat("MovementSpeed", 4)});
    const auto enemy = f.Enemy({40, 40}, walker);
    f.battle.damage->Damage(enemy, BigDouble(10));
    f.battle.Run(5.25, 0.25f);
    // The unit object comes back as the player's: it must walk at its full speed.
    const auto player = f.battle.Spawn(walker, {0, 0}, GameUnitSide::Player);
    // Makes sure that the pool gave back the same object; with a fresh one the speed check would
    // prove nothing.
    ASSERT_EQ(player, enemy);
    EXPECT_EQ(player->Stats().MovementSpeed()->Value(), BigDouble(4));
}

// Two frames of 0.1 still fall within the waiting time, and the steering target stays at the
// unit's own place. The third brings an enemy into its target.
TEST(PlayerAI, MakesNoDecisionInItsFirstFifthOfASecond) {
    Field f;
    const auto player = f.Player({0, 0});
    f.Enemy({3, 0});
    f.Frame(0.1f);
    f.Frame(0.1f);
    EXPECT_EQ(PlayerAI(player).TargetEnemy().Value(), nullptr);
    EXPECT_EQ(PlayerAI(player).SteeringTarget().Value(), (Platform::Vector2{0, 0}));
    f.Frame(0.1f);
    EXPECT_NE(PlayerAI(player).TargetEnemy().Value(), nullptr);
}

TEST(PlayerAI, TargetsTheNearestLivingEnemyAndTheEarliestOnATie) {
    Field f;
    const auto player = f.Player({0, 0});
    // The closest unit of all, but on the player's side. It is spawned through the battle, so the
    // game's player stays the first one.
    const auto dead = f.battle.Spawn(f.hero, {1, 0}, GameUnitSide::Player);  // not an enemy
    const auto first = f.Enemy({0, 3});
    const auto tie = f.Enemy({3, 0});
    f.Enemy({5, 5});
    // Two frames of 0.25, enough to pass the AI's opening delay. Both candidates are 3 away, and
    // the one spawned earlier wins.
    f.battle.Run(0.5, 0.25f);
    EXPECT_EQ(PlayerAI(player).TargetEnemy().Value(), first);
    f.battle.damage->Damage(first, BigDouble(100));
    EXPECT_EQ(PlayerAI(player).TargetEnemy().Value(), nullptr);  // emptied at once
    f.Frame();
    EXPECT_EQ(PlayerAI(player).TargetEnemy().Value(), tie);
    (void)dead;
}

// This battle keeps its presenters, so the hero really walks. With a range of 2 it stops 1.9 short
// of the enemy at 6, which is 4.1, and its 30 Damage takes the orc from 100 to 70.
TEST(PlayerAI, WalksToItsTargetAndFightsItWithItsReadyAction) {
    Battle battle;
    battle.Bind(Action("slash", "Attack", 2, 1, {0.5}));
    const auto player = battle.Spawn(
        Battle::Unit("hero",
                     {Stat("MaxHealth", 100), Stat("Damage", 30), Stat("MovementSpeed", 10)},
                     {"slash"}),
        {0, 0}, GameUnitSide::Player);
    battle.game->player.Set(player);
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 100)}), {6, 0}, GameUnitSide::Enemy);
    battle.Run(0.5, 0.25f);
    ASSERT_EQ(PlayerAI(player).TargetEnemy().Value(), enemy);
    EXPECT_NEAR(PlayerAI(player).SteeringTarget().Value().x, 6.0f - 1.9f, 1e-5f);
    EXPECT_EQ(enemy->Health().CurrentHealth().Value(), BigDouble(100));  // still cooling down
    battle.Run(0.5, 0.25f);
    EXPECT_NEAR(player->Position().x, 4.1f, 1e-5f);
    // The countdown reaches 0 after the AI's update of that frame: the use comes a frame later.
    EXPECT_EQ(enemy->Health().CurrentHealth().Value(), BigDouble(100));
    battle.Run(0.25, 0.25f);
    EXPECT_NEAR(enemy->Health().CurrentHealth().Value().ToDouble(), 70.0, 1e-3);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
