/*
 * Checks which events the damage service raises, in what order, and what subscribers can rely on
 * while they handle them. Units are spawned straight from the factory and hit through Attack or
 * Damage, and the events arrive before the call returns, so no engine frame is run. Attack
 * announces itself and then deals damage; Damage skips the announcement. A lethal hit raises the
 * before-defeat event, then the damage, then the defeat.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/project/Domain/Game/BattleFixture.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Battle;
using Testing::EventLog;
using Testing::Stat;
using Testing::UnitPtr;

// One row of the table: an orc with the given maximum health takes the hits, and the log must
// equal the events exactly, with nothing extra.
struct HitCase {
    const char* name;
    double health;
    std::vector<double> hits;  // dealt through Attack, in order
    std::vector<std::string> events;
};

class DamageEvents : public ::testing::TestWithParam<HitCase> {};

TEST_P(DamageEvents, AreRaisedInTheirOrder) {
    const auto& c = GetParam();
    Battle battle;
    const auto player =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 100)}), {0, 0}, GameUnitSide::Player);
    const auto enemy = battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", c.health)}), {1, 0},
                                    GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    for (double hit : c.hits) battle.damage->Attack(player, enemy, nullptr, BigDouble(hit));
    EXPECT_EQ(log.events, c.events);
}

// With 30 health, a hit of 29 leaves the orc alive and a hit of 30 defeats it. A hit of 31 is
// reported as 31, so the amount is not cut down to the health that was left. In TwoHits, 20 and 10
// add up to 30 and only the second raises the defeat events. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Hits, DamageEvents,
    ::testing::Values(
        HitCase{"Lethal", 30, {30}, {"attack:orc", "before:orc", "damage:orc:30", "defeat:orc"}},
        HitCase{"Overkill", 30, {31}, {"attack:orc", "before:orc", "damage:orc:31", "defeat:orc"}},
        HitCase{"Survived", 30, {29}, {"attack:orc", "damage:orc:29"}},
        HitCase{"TwoHits",
                30,
                {20, 10},
                {"attack:orc", "damage:orc:20", "attack:orc", "before:orc", "damage:orc:10",
                 "defeat:orc"}},
        // The defeated enemy is disposed and out of play; its stats are gone, so its health
        // reads 1: the later hit must not defeat it again.
        HitCase{"AfterDeath",
                30,
                {30, 5},
                {"attack:orc", "before:orc", "damage:orc:30", "defeat:orc", "attack:orc",
                 "damage:orc:5"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DamageService, ADefeatedEnemyHasLeftPlayBeforeTheDamageEvent) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {1, 0}, GameUnitSide::Enemy);
    // Filled in the order the events are raised, not the order of subscription: before-defeat
    // comes first, though its handler is added second. A handler that needs the enemy still among
    // the active units has to use that event.
    std::vector<bool> inPlayAt;
    const auto onDamage = battle.damage->OnDamageUnit().Subscribe([&](const IDamage& damage) {
        inPlayAt.push_back(battle.units->ActiveControllers().Contains(damage.Target()));
    });
    const auto onBefore = battle.damage->OnBeforeUnitDefeated().Subscribe([&](const UnitPtr& unit) {
        inPlayAt.push_back(battle.units->ActiveControllers().Contains(unit));
    });
    const auto onDefeat = battle.damage->OnUnitDefeated().Subscribe([&](const UnitPtr& unit) {
        inPlayAt.push_back(battle.units->ActiveControllers().Contains(unit));
        EXPECT_EQ(unit->Config()->TypeId, "orc");  // still readable once out of play
        EXPECT_EQ(unit->Side(), GameUnitSide::Enemy);
    });
    battle.damage->Damage(enemy, BigDouble(10));
    EXPECT_EQ(inPlayAt, (std::vector<bool>{true, false, false}));
}

// The amount is checked before anything changes: no event is raised, before-defeat included, and
// the health fraction stays at 1.
TEST(DamageService, ANegativeHitThrowsAndRaisesNoDamageOrDefeat) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {1, 0}, GameUnitSide::Enemy);
    EventLog log(*battle.damage);
    EXPECT_THROW_MESSAGE(battle.damage->Damage(enemy, BigDouble(-5)),
                         Platform::ArgumentOutOfRangeException, "Damage must be non-negative.");
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(enemy->Health().CurrentHealthFraction().Value(), 1.0f);
}

// Unlike an enemy, a defeated player unit is not removed from play by the service. It can be hit
// again, and the second hit raises only a damage event, so listeners see a single defeat per life.
TEST(DamageService, APlayerAtZeroHealthIsDefeatedOnceAndStaysInPlay) {
    Battle battle;
    const auto player =
        battle.Spawn(Battle::Unit("hero", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    EventLog log(*battle.damage);
    battle.damage->Damage(player, BigDouble(10));
    battle.damage->Damage(player, BigDouble(10));
    EXPECT_EQ(log.events, (std::vector<std::string>{"before:hero", "damage:hero:10", "defeat:hero",
                                                    "damage:hero:10"}));
    EXPECT_TRUE(battle.units->ActiveControllers().Contains(player));
}

// A damage payload is valid only during the callback, so a subscriber that needs the target or the
// amount later must copy them. The hit of 3 leaves the orc alive with 10 health, so the null
// target comes from emptying the payload and not from a defeat.
TEST(DamageService, PayloadsAreEmptiedOnceDelivered) {
    Battle battle;
    const auto enemy =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {1, 0}, GameUnitSide::Enemy);
    const IDamage* seen = nullptr;
    const auto handle =
        battle.damage->OnDamageUnit().Subscribe([&](const IDamage& damage) { seen = &damage; });
    battle.damage->Damage(enemy, BigDouble(3));
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->Target(), nullptr);
    EXPECT_EQ(seen->Damage(), BigDouble::Zero);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
