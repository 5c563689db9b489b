/*
 * Spawns units in a simulated battle and checks what a unit reports over its whole life: spawn,
 * damage, death, the five-second wait and reuse from the pool. Each test builds its own Battle,
 * binds the action configurations its units need, and drives time by hand with Run, so nothing
 * moves on between calls. Hits go through the battle's damage service, while results are read from
 * the unit and from the battle's active and pooled collections. Reuse is proved by pointer
 * equality: a later Spawn returns the very object that died earlier.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "platform/tasks/CompletionSource.h"
#include "project/Domain/Game/GameUnitController.h"
#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Action;
using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// One multiplier and the final stat values expected from the same base unit. maxHealth is a
// derived value: the base of 1 plus 10 for each point of multiplied Vitality.
struct DifficultyCase {
    double multiplier;
    double strength, agility, wisdom, vitality, experience, maxHealth;
};

class Difficulty : public ::testing::TestWithParam<DifficultyCase> {};

TEST_P(Difficulty, MultipliesTheAttributesAndTheExperienceReward) {
    const auto& c = GetParam();
    Battle battle;
    // Each stat has a different base value, so a stat wired to the wrong source would show up as a
    // wrong number.
    const auto config = Battle::Unit(
        "orc", {Stat("Strength", 3), Stat("Agility", 4), Stat("Wisdom", 5), Stat("Vitality", 6),
                Stat("ExperienceReward", 7), Stat("MaxHealth", 1)});
    const auto unit = battle.Spawn(config, {0, 0}, GameUnitSide::Player, BigDouble(c.multiplier));
    auto& stats = unit->Stats();
    EXPECT_EQ(stats.Strength()->Value(), BigDouble(c.strength));
    EXPECT_EQ(stats.Agility()->Value(), BigDouble(c.agility));
    EXPECT_EQ(stats.Wisdom()->Value(), BigDouble(c.wisdom));
    EXPECT_EQ(stats.Vitality()->Value(), BigDouble(c.vitality));
    EXPECT_EQ(stats.ExperienceReward()->Value(), BigDouble(c.experience));
    // With a multiplier of 2, Vitality goes from 6 to 12 and MaxHealth becomes 1 + 12 * 10 = 121.
    // If the base of 1 were multiplied as well, the result would be 122.
    EXPECT_EQ(stats.MaxHealth()->Value(), BigDouble(c.maxHealth));  // follows Vitality only
}

INSTANTIATE_TEST_SUITE_P(Multipliers, Difficulty,
                         ::testing::Values(DifficultyCase{1, 3, 4, 5, 6, 7, 61},
                                           DifficultyCase{2, 6, 8, 10, 12, 14, 121},
                                           DifficultyCase{0.5, 1.5, 2, 2.5, 3, 3.5, 31}));

// Compares modifier counts instead of values, because a modifier that multiplies by one would
// leave every value unchanged and go unnoticed. The multiplier of 2 costs five modifiers, one each
// for Strength, Agility, Wisdom, Vitality and ExperienceReward.
TEST(GameUnits, AMultiplierOfOneAddsNoModifier) {
    Battle battle;
    const auto config = Battle::Unit("orc", {Stat("Strength", 3)});
    const auto plain = std::dynamic_pointer_cast<GameUnitController>(
        battle.Spawn(config, {0, 0}, GameUnitSide::Enemy));
    const auto hard = std::dynamic_pointer_cast<GameUnitController>(
        battle.Spawn(config, {0, 0}, GameUnitSide::Enemy, BigDouble(2)));
    EXPECT_EQ(hard->StatModifiers().Count(), plain->StatModifiers().Count() + 5);
}

// Brackets the return to the pool from both sides, in frames of 0.25 s: not yet after 4.75 s, done
// after 5 s.
TEST(GameUnits, ADefeatedEnemyLeavesPlayAtOnceAndComesBackOnlyAfterFiveSeconds) {
    Battle battle;
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto enemy = battle.Spawn(config, {0, 0}, GameUnitSide::Enemy);
    battle.damage->Damage(enemy, BigDouble(10));
    EXPECT_FALSE(battle.units->ActiveControllers().Contains(enemy));
    battle.Run(4.75, 0.25f);
    // The fallen enemy is still waiting, so this spawn has to create a second unit. That unit
    // stays in play, which is why the pool holds exactly one entry a frame later.
    EXPECT_NE(battle.Spawn(config, {0, 0}, GameUnitSide::Enemy), enemy);
    battle.Run(0.25, 0.25f);
    EXPECT_EQ(battle.units->PooledCount(), 1u);
    EXPECT_EQ(battle.Spawn(config, {0, 0}, GameUnitSide::Enemy), enemy);
    // The third spawn reused the first unit, so three spawns needed only two objects.
    EXPECT_EQ(battle.units->CreatedCount(), 2u);
}

// Every part of a unit counts the frames and the game time of the battle's frame source, not of
// whichever engine is current: the frames of another engine change nothing.
TEST(GameUnits, EveryPartCountsTheFramesOfTheBattlesOwnSource) {
    Battle battle;
    Platform::Engine::Engine other;  // the current engine from here on
    battle.Bind(Action("bite", "Attack", 1, 1, {1}));
    const auto enemy = battle.Spawn(
        Battle::Unit("orc", {Stat("MaxHealth", 100), Stat("HealthRegen", 10), Stat("Agility", 20)},
                     {"bite"}),
        {10, 10}, GameUnitSide::Enemy);
    const auto doomed =
        battle.Spawn(Battle::Unit("imp", {Stat("MaxHealth", 1)}), {20, 20}, GameUnitSide::Enemy);
    battle.damage->Damage(enemy, BigDouble(50));
    enemy->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(1),
                                                   3);
    battle.damage->Damage(doomed, BigDouble(1));  // out of play: back to the pool 5 s later

    // These 60 frames make 15 s, longer than the cooldown of 1 s, the poison and the 5 s wait for
    // the pool. Any part that listened to the wrong engine would therefore have visibly changed by
    // now.
    other.RunFrames(60, 0.25f);
    EXPECT_EQ(enemy->Health().CurrentHealth().Value(), BigDouble(50));
    // A new action starts out cooling down, so an untouched countdown still reads its full second.
    EXPECT_EQ(enemy->Actions().At(0)->CooldownRemaining().Value(), 1.0f);
    EXPECT_EQ(enemy->StatusEffects().DamageOverTimeEffects().Count(), 1);
    EXPECT_EQ(enemy->Position(), (Platform::Vector2{10, 10}));
    EXPECT_EQ(battle.units->PooledCount(), 0u);

    // The same checks are now reversed. Without this half, the test would also pass for a unit
    // that never reacts to frames at all.
    battle.Run(5.0, 0.25f);
    // Regeneration of 10 per second outweighs the poison, so the net change over the run is
    // upwards.
    EXPECT_GT(enemy->Health().CurrentHealth().Value(), BigDouble(50));
    EXPECT_EQ(enemy->Actions().At(0)->CooldownRemaining().Value(), 0.0f);
    EXPECT_EQ(enemy->StatusEffects().DamageOverTimeEffects().Count(), 0);
    EXPECT_NE(enemy->Position(), (Platform::Vector2{10, 10}));
    EXPECT_EQ(battle.units->PooledCount(), 1u);
}

// Stats have to outlive the death itself, since the fallen unit can still be read during the five
// seconds before it is pooled. Its modifiers come off only on the return to the pool, and both
// stats then read zero.
TEST(GameUnits, AUnitOutOfPlayKeepsTheStatsItFellWithUntilItGoesBackToThePool) {
    Battle battle;
    const auto enemy = battle.Spawn(Battle::Unit("orc", {Stat("Vitality", 3), Stat("Agility", 20)}),
                                    {0, 0}, GameUnitSide::Enemy);
    // Vitality 3 gives 3 * 10 = 30 MaxHealth with no base value configured, so 30 damage is
    // exactly lethal.
    battle.damage->Damage(enemy, BigDouble(30));
    ASSERT_FALSE(battle.units->ActiveControllers().Contains(enemy));
    EXPECT_EQ(enemy->Stats().MaxHealth()->Value(), BigDouble(30));
    EXPECT_EQ(enemy->Health().CurrentHealth().Value(), BigDouble::Zero);
    EXPECT_NEAR(enemy->Stats().MovementSpeed()->Value().ToDouble(), 1.0, 1e-6);  // half speed
    battle.Run(5.0, 0.25f);
    EXPECT_EQ(battle.units->PooledCount(), 1u);
    EXPECT_EQ(enemy->Stats().MaxHealth()->Value(), BigDouble::Zero);
    EXPECT_EQ(enemy->Stats().MovementSpeed()->Value(), BigDouble::Zero);
}

// The two configurations share no action and differ in their stats, so anything left over from the
// first life can be told apart from the second.
TEST(GameUnits, APooledUnitStartsItsNewLifeFresh) {
    Battle battle{Battle::NoPresenters{}};
    battle.Bind(Action("bite", "Attack", 1, 1, {1}));
    battle.Bind(Action("claw", "Attack", 1, 1, {1}));
    const auto orc = Battle::Unit("orc", {Stat("MaxHealth", 10), Stat("Strength", 8)}, {"bite"});
    const auto wolf = Battle::Unit("wolf", {Stat("MaxHealth", 20)}, {"claw"});
    const auto unit = battle.Spawn(orc, {1, 1}, GameUnitSide::Enemy);
    // Set to last 9, longer than the 5 s wait, so the effect can't simply have run out before the
    // unit is reused. It has to be removed when the life ends.
    unit->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(1),
                                                  9);
    battle.damage->Damage(unit, BigDouble(10));
    battle.Run(5.0, 0.25f);

    const auto again = battle.Spawn(wolf, {7, 3}, GameUnitSide::Enemy);
    ASSERT_EQ(again, unit);
    EXPECT_EQ(again->Config(), wolf);
    EXPECT_EQ(again->Health().CurrentHealthFraction().Value(), 1.0f);
    EXPECT_EQ(again->Health().CurrentHealth().Value(), BigDouble(20));
    EXPECT_EQ(again->StatusEffects().DamageOverTimeEffects().Count(), 0);
    // The wolf has no Strength, so a modifier left by the orc would show here as 8.
    EXPECT_EQ(again->Stats().Strength()->Value(), BigDouble::Zero);
    EXPECT_EQ(again->SpawnPosition(), (Platform::Vector2{7, 3}));
    EXPECT_EQ(again->Position(), (Platform::Vector2{7, 3}));
    ASSERT_EQ(again->Actions().Count(), 1);
    EXPECT_EQ(again->Actions().At(0)->Config()->Id, "claw");
    // Actions are pooled by their id and apart from units: the orc's bite went back to its own
    // pool when that life ended.
    EXPECT_EQ(battle.actions->PooledCount("bite"), 1u);
}

// The three vectors run in parallel, one entry per action, and must have the same length.
struct NextActionCase {
    const char* name;
    std::vector<float> cooldowns;  // configured Cooldown of each action, in order
    std::vector<bool> ready;
    std::vector<bool> automatic;
    int expected;  // index in Actions, -1 for none
};

class NextAvailableAction : public ::testing::TestWithParam<NextActionCase> {};

TEST_P(NextAvailableAction, PrefersTheReadyActionWithTheLongestCooldown) {
    const auto& c = GetParam();
    Battle battle{Battle::NoPresenters{}};
    const auto unit =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    // Holds the registrations for the whole test, because disposing of one takes its action off
    // the unit again.
    std::vector<Platform::Rx::Disposable> handles;
    std::vector<std::shared_ptr<IGameUnitActionController>> actions;
    for (std::size_t i = 0; i < c.cooldowns.size(); ++i) {
        const std::string id = "a" + std::to_string(i);
        battle.Bind(Action(id, "Attack", 1, c.cooldowns[i], {1}));
        actions.push_back(battle.actions->Create(id, c.automatic[i], unit));
        handles.push_back(unit->AddAction(actions.back()));
    }
    // One second is enough even for a configured cooldown of 5, so a freshly created action
    // doesn't wait out its full configured cooldown before first use.
    battle.Run(1.0, 0.25f);  // every action is ready now
    for (std::size_t i = 0; i < actions.size(); ++i)
        if (!c.ready[i]) actions[i]->UseAgainst(unit).Get();  // starts its cooldown
    // Readiness and the automatic flag filter first, and the longest configured cooldown decides
    // among the rest. With cooldowns 2 and 5 where the second is still cooling down, index 0 wins
    // despite its shorter cooldown.
    const auto next = unit->GetNextAvailableAction();
    if (c.expected < 0) {
        EXPECT_EQ(next, nullptr);
    } else {
        EXPECT_EQ(next, actions[static_cast<std::size_t>(c.expected)]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Choices, NextAvailableAction,
    ::testing::Values(NextActionCase{"LongestCooldownWins", {2, 5}, {true, true}, {true, true}, 1},
                      NextActionCase{"EarliestOnATie", {5, 5}, {true, true}, {true, true}, 0},
                      NextActionCase{
                          "CoolingDownIsSkipped", {2, 5}, {true, false}, {true, true}, 0},
                      NextActionCase{"ManualIsSkipped", {2, 5}, {true, true}, {true, false}, 0},
                      NextActionCase{"NoneReady", {2, 5}, {false, false}, {true, true}, -1},
                      NextActionCase{"NoActions", {}, {}, {}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike an enemy, a player stays among the active controllers after death. The second hit lands
// on a unit already at zero health and must not raise the event again.
TEST(GameUnits, ThePlayersDeathIsRaisedOnceAndLeavesItInPlay) {
    Battle battle;
    const auto player =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    int deaths = 0;
    const auto onDeath = player->OnDeath().Subscribe([&](const Platform::Rx::Unit&) { ++deaths; });
    battle.damage->Damage(player, BigDouble(10));
    battle.damage->Damage(player, BigDouble(10));
    battle.Run(1.0);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(battle.units->ActiveControllers().Contains(player));
}

// A blocking subscriber returns a task, and the death doesn't finish until that task completes.
// Only then is the enemy taken out of play.
TEST(GameUnits, ADeathThatWaitsDisposesTheEnemyWhenItsBlockingWorkEnds) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Enemy);
    Platform::Tasks::CompletionSource<void> shrink;
    const auto blocking = AsyncObservables::SubscribeBlocking<Platform::Rx::Unit>(
        enemy->OnDeath(), [&](const Platform::Rx::Unit&) { return shrink.Task(); });
    battle.damage->Damage(enemy, BigDouble(10));
    EXPECT_TRUE(battle.units->ActiveControllers().Contains(enemy));  // its death is held up
    // Completing the task resumes the waiting death within this call, so no frame has to run
    // before the next check.
    shrink.SetResult();
    EXPECT_FALSE(battle.units->ActiveControllers().Contains(enemy));
}

// The pending death belongs to the life in which it began. Once the object has been pooled and
// spawned again, completing the old wait must leave the new life alone, although both lives share
// one controller.
TEST(GameUnits, ADeathThatWaitedNeverEndsTheUnitsNextLife) {
    Battle battle;
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto enemy = std::dynamic_pointer_cast<GameUnitController>(
        battle.Spawn(config, {0, 0}, GameUnitSide::Enemy));
    Platform::Tasks::CompletionSource<void> shrink;
    const auto blocking = AsyncObservables::SubscribeBlocking<Platform::Rx::Unit>(
        enemy->OnDeath(), [&](const Platform::Rx::Unit&) { return shrink.Task(); });
    battle.damage->Damage(enemy, BigDouble(10));
    enemy->Dispose();  // a level restart takes it out while its death still waits
    battle.Run(5.25, 0.25f);
    ASSERT_EQ(battle.Spawn(config, {1, 1}, GameUnitSide::Enemy), enemy);
    // The death from the first life resumes here, while the unit is already in its second.
    shrink.SetResult();
    EXPECT_TRUE(enemy->IsSpawned());
    EXPECT_TRUE(battle.units->ActiveControllers().Contains(enemy));
}

// Setting a presenter replaces the fallback once, and a second attempt in the same life throws.
// Returning to the pool clears that state, so the next life starts with a fallback and accepts
// even the same presenter object again.
TEST(GameUnits, AWorldPresenterIsSetOncePerLife) {
    Battle battle{Battle::NoPresenters{}};
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto unit = battle.Spawn(config, {2, 2}, GameUnitSide::Enemy);
    auto first = std::make_shared<FallbackGameUnitWorldPresenter>(*unit);
    unit->SetWorldPresenter(first);
    EXPECT_EQ(unit->World().Value(), first);
    EXPECT_THROW_MESSAGE(
        unit->SetWorldPresenter(std::make_shared<FallbackGameUnitWorldPresenter>(*unit)),
        Platform::InvalidOperationException, "World presenter is already set.");
    battle.damage->Damage(unit, BigDouble(10));
    battle.Run(5.0, 0.25f);
    ASSERT_EQ(battle.Spawn(config, {3, 3}, GameUnitSide::Enemy), unit);
    EXPECT_NE(unit->World().Value(), first);  // the fallback presenter again
    EXPECT_NO_THROW(unit->SetWorldPresenter(first));
}

TEST(GameUnits, RemovingAnAddedActionTakesItOutOfTheList) {
    Battle battle{Battle::NoPresenters{}};
    battle.Bind(Action("slash", "Attack", 1, 1, {1}));
    const auto unit =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    auto handle = unit->AddAction(battle.actions->Create("slash", true, unit));
    EXPECT_EQ(unit->Actions().Count(), 1);
    handle.Dispose();
    EXPECT_EQ(unit->Actions().Count(), 0);
    // A second dispose must do nothing: it may neither throw nor remove something else.
    handle.Dispose();
}

// No action is bound under this id, so the lookup throws and the error passes out through Spawn.
TEST(GameUnits, AMissingActionConfigurationFailsCreate) {
    Battle battle;
    EXPECT_THROW_MESSAGE(
        battle.Spawn(Battle::Unit("orc", {}, {"missing"}), {0, 0}, GameUnitSide::Enemy),
        Platform::KeyNotFoundException,
        "No value found for type Qor.Falvenor.Game.GameUnitActionConfig and key "
        "missing");
}

}  // namespace
}  // namespace Qor::Falvenor::Game
