/*
 * Checks damage over time on units in a simulated battle. The tests spawn an enemy, add effects
 * through its status effect controller, advance the battle clock and compare the strings an
 * EventLog collected from the battle's damage events. Together they pin when ticks fall, in which
 * order effects are walked, what happens when one of them kills the unit, and that effect objects
 * are reused. The order of the log entries matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Battle;
using Testing::EventLog;
using Testing::Stat;
using Testing::UnitPtr;

// Compares whole strings, so "damage:orc:7" does not count an entry such as "damage:orc:70".
int Count(const std::vector<std::string>& events, const std::string& event) {
    int count = 0;
    for (const auto& e : events) count += e == event ? 1 : 0;
    return count;
}

struct DurationCase {
    float duration;
    int ticks;
};

class DamageOverTime : public ::testing::TestWithParam<DurationCase> {};

// Ticks come once a second from the unit's spawn; an effect deals its damage ceil(duration)
// times, at least once.
TEST_P(DamageOverTime, DealsItsDamageOncePerTickForItsDuration) {
    const auto& c = GetParam();
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1000)}), {0, 0}, GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    enemy->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(7),
                                                   c.duration);
    // Ten seconds outlast the longest case of 3 s, so a tick too many would also land in the log.
    battle.Run(10.0);
    EXPECT_EQ(Count(log.events, "damage:orc:7"), c.ticks);
    EXPECT_EQ(log.events.size(), static_cast<std::size_t>(c.ticks));  // no attack events
    EXPECT_EQ(enemy->StatusEffects().DamageOverTimeEffects().Count(), 0);
}

// 2.5 rounds up to 3 ticks and 0.5 to 1, while 0 and -3 are lifted to the minimum of 1. The whole
// numbers 1 and 3 show that rounding up adds no extra tick.
INSTANTIATE_TEST_SUITE_P(Durations, DamageOverTime,
                         ::testing::Values(DurationCase{2.5f, 3}, DurationCase{0.0f, 1},
                                           DurationCase{-3.0f, 1}, DurationCase{1.0f, 1},
                                           DurationCase{3.0f, 3}, DurationCase{0.5f, 1}));

TEST(StatusEffects, TheFirstTickFollowsTheSpawnNotTheEffect) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1000)}), {0, 0}, GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    battle.Run(0.7);
    // Added at 0.7 s, the effect hits at 1.0 s on the unit's own clock; a clock started by the
    // effect would hit at 1.7 s, after the end of this test.
    enemy->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Burn, BigDouble(1), 1);
    battle.Run(0.2);
    EXPECT_TRUE(log.events.empty());
    battle.Run(0.2);  // one second since the spawn
    EXPECT_EQ(log.events, std::vector<std::string>{"damage:orc:1"});
}

TEST(StatusEffects, EffectsNeverMergeAndEachTicks) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1000)}), {0, 0}, GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    auto& effects = enemy->StatusEffects();
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(2), 2);
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(3), 2);
    EXPECT_EQ(effects.DamageOverTimeEffects().Count(), 2);
    battle.Run(1.0);
    // Walked from the last to the first.
    EXPECT_EQ(log.events, (std::vector<std::string>{"damage:orc:3", "damage:orc:2"}));
    EXPECT_FLOAT_EQ(effects.DamageOverTimeEffects().At(0)->TimeRemaining(), 1.0f);
}

TEST(StatusEffects, AnEffectThatDefeatsTheEnemyEndsTheTickAndReturnsTheRest) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    auto& effects = enemy->StatusEffects();
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Bleed, BigDouble(4), 5);
    // This later effect is walked first and its 10 damage takes all 10 health, so the Bleed added
    // before it never gets to deal its 4.
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(10), 5);
    battle.Run(1.0);
    EXPECT_EQ(log.events, (std::vector<std::string>{"before:orc", "damage:orc:10", "defeat:orc"}));
    EXPECT_EQ(effects.DamageOverTimeEffects().Count(), 0);
    // Three more seconds would bring further ticks if either effect had survived the defeat.
    battle.Run(3.0);
    EXPECT_EQ(log.events.size(), 3u);
}

TEST(StatusEffects, AnEffectForAUnitOutOfPlayIsDroppedAndNeverHitsItsNextLife) {
    Battle battle;
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto enemy = battle.Spawn(config, {0, 0}, GameUnitSide::Enemy);
    battle.damage->Damage(enemy, BigDouble(10));  // defeated and disposed
    enemy->StatusEffects().AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(1),
                                                   9);
    EXPECT_EQ(enemy->StatusEffects().DamageOverTimeEffects().Count(), 0);
    battle.Run(5.1);
    // The final check has meaning only with a reused object: an effect left on it would tick again
    // in this second life.
    const auto next = battle.Spawn(config, {0, 0}, GameUnitSide::Enemy);
    ASSERT_EQ(next, enemy);  // the same object, back from the pool
    // Created after the second spawn, so the hit that ended the first life is not in this log.
    EventLog log(*battle.damage);
    battle.Run(3.0);
    EXPECT_TRUE(log.events.empty());
}

TEST(StatusEffects, EffectObjectsArePooled) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 1000)}), {0, 0}, GameUnitSide::Enemy);
    auto& effects = enemy->StatusEffects();
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Poison, BigDouble(1), 1);
    const IDamageOverTimeEffect* first = effects.DamageOverTimeEffects().At(0).get();
    // A duration of 1 is used up by this single tick, which frees the object for the next effect.
    battle.Run(1.0);
    effects.AddDamageOverTimeEffect(DamageOverTimeEffectType::Burn, BigDouble(2), 4);
    const auto& again = effects.DamageOverTimeEffects().At(0);
    EXPECT_EQ(again.get(), first);
    // A reused object must take over each value of the new effect; a leftover would show Poison, 1
    // damage or 1 s.
    EXPECT_EQ(again->Type(), DamageOverTimeEffectType::Burn);
    EXPECT_EQ(again->DamagePerSecond(), BigDouble(2));
    EXPECT_EQ(again->Duration(), 4.0f);
    EXPECT_EQ(again->TimeRemaining(), 4.0f);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
