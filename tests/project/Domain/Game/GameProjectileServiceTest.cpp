/*
 * Checks how long projectiles fly, when their waits complete and how their pooled objects are
 * reused. The tests call Tick on the service themselves and never run the engine, whose updates
 * would tick the projectiles too, so the flight time is exactly the sum of the steps given. A
 * projectile goes from Spawn through ticks to its hit, then leaves the active list and returns to
 * the pool.
 */
#include <gtest/gtest.h>

#include <optional>

#include "tests/project/Domain/Game/BattleFixture.h"

namespace Qor::Falvenor::Game {
namespace {

using Testing::Battle;
using Testing::Stat;
using Testing::UnitPtr;

// An owner and a target 5 units apart, so a flight lasts 5 divided by its speed. The battle must
// stay the first member, because the two units are spawned from it while the members are
// initialized.
struct Flight {
    Battle battle;
    UnitPtr owner =
        battle.Spawn(Battle::Unit("archer", {Stat("MaxHealth", 10)}), {0, 0}, GameUnitSide::Player);
    UnitPtr target =
        battle.Spawn(Battle::Unit("orc", {Stat("MaxHealth", 10)}), {5, 0}, GameUnitSide::Enemy);
};

TEST(Projectiles, AFlightOfFiveUnitsAtSpeedTenHitsAfterHalfASecond) {
    Flight f;
    const auto projectile =
        f.battle.projectiles->Spawn("arrow", f.owner, f.target, 10.0f, std::nullopt);
    auto hit = projectile->WaitUntilHit();
    // The flight takes 5 / 10 = 0.5 seconds. Four ticks make 0.4 seconds, a progress of 0.8, and
    // the fifth completes it.
    for (int i = 0; i < 4; ++i) f.battle.projectiles->Tick(0.1f);
    EXPECT_FALSE(hit.IsCompleted());
    EXPECT_NEAR(projectile->Progress(), 0.8f, 1e-5f);
    f.battle.projectiles->Tick(0.1f);
    EXPECT_TRUE(hit.IsCompletedSuccessfully());
    EXPECT_EQ(f.battle.projectiles->ActiveProjectiles().Count(), 0);
    EXPECT_EQ(projectile->Owner(), nullptr);  // back in the pool, holding no unit
}

TEST(Projectiles, TheFlightTimeIsFixedAtLaunchWhileTheTargetMoves) {
    // Place works only on units with fallback presenters and throws for others, so this battle is
    // made without the headless ones.
    Battle battle{Battle::NoPresenters{}};
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto owner = battle.Spawn(config, {0, 0}, GameUnitSide::Player);
    const auto target = battle.Spawn(config, {5, 0}, GameUnitSide::Enemy);
    const auto projectile = battle.projectiles->Spawn("arrow", owner, target, 10.0f, std::nullopt);
    auto hit = projectile->WaitUntilHit();
    for (int i = 0; i < 4; ++i) {
        // The target is at 15, 25, 35 and 45 before the successive ticks, moving ten times as fast
        // as the arrow. If the distance were measured again on each tick the arrow would fall
        // behind; instead it still lands after 0.5 seconds.
        Battle::Place(target, {5.0f + 10.0f * static_cast<float>(i + 1), 0});  // running away
        battle.projectiles->Tick(0.1f);
    }
    EXPECT_FALSE(hit.IsCompleted());
    battle.projectiles->Tick(0.1f);
    EXPECT_TRUE(hit.IsCompleted());
}

// At speed 1 the flight would need 5 seconds, but it ends 0.2 seconds in. A completed wait
// therefore means that the flight is over, not that the projectile covered the distance. The
// damage call itself does not end it; the service notices on its next tick.
TEST(Projectiles, AFlightEndsAtTheNextTickOnceItsTargetIsAtZeroHealth) {
    Flight f;
    const auto projectile =
        f.battle.projectiles->Spawn("arrow", f.owner, f.target, 1.0f, std::nullopt);
    auto hit = projectile->WaitUntilHit();
    f.battle.projectiles->Tick(0.1f);
    f.battle.damage->Damage(f.target, BigDouble(10));
    EXPECT_FALSE(hit.IsCompleted());
    f.battle.projectiles->Tick(0.1f);
    EXPECT_TRUE(hit.IsCompleted());
    EXPECT_EQ(f.battle.projectiles->ActiveProjectiles().Count(), 0);
}

TEST(Projectiles, ATargetOnTheOwnersPositionIsHitOnTheFirstTick) {
    Battle battle;
    const auto config = Battle::Unit("orc", {Stat("MaxHealth", 10)});
    const auto owner = battle.Spawn(config, {3, 3}, GameUnitSide::Enemy);
    const auto target = battle.Spawn(config, {3, 3}, GameUnitSide::Enemy);
    // The distance is zero, so even a speed of 0 must not leave the flight hanging or its time
    // undefined.
    for (float speed : {5.0f, 0.0f}) {
        const auto projectile =
            battle.projectiles->Spawn("ray", owner, target, speed, std::nullopt);
        auto hit = projectile->WaitUntilHit();
        battle.projectiles->Tick(0.016f);
        EXPECT_TRUE(hit.IsCompleted()) << speed;
    }
}

TEST(Projectiles, AStartPositionIsKeptButTheDistanceIsOwnerToTarget) {
    Flight f;
    // The start position loses its third component. Measured from (1, 2) the distance would be
    // about 4.47, so the 5 checked below shows that the override does not change the flight time.
    const auto projectile =
        f.battle.projectiles->Spawn("blade", f.owner, f.target, 10.0f, Platform::Vector3{1, 2, 3});
    EXPECT_EQ(projectile->OverrideStartPosition(), (Platform::Vector2{1, 2}));
    const auto* flying = dynamic_cast<GameProjectileService::GameProjectile*>(projectile.get());
    ASSERT_NE(flying, nullptr);
    EXPECT_FLOAT_EQ(flying->Distance(), 5.0f);
    EXPECT_EQ(projectile->Owner(), f.owner);
    EXPECT_EQ(projectile->Target(), f.target);
    EXPECT_EQ(projectile->Speed(), 10.0f);
}

// A wait belongs to the flight during which it was taken, although one object serves many flights.
// The first flight needs 0.05 seconds and ends within the tick; the second needs 5 seconds, so its
// wait must still be open after 0.1.
TEST(Projectiles, AWaitNeverCompletesWithALaterFlightOfThePooledObject) {
    Flight f;
    const auto first =
        f.battle.projectiles->Spawn("arrow", f.owner, f.target, 100.0f, std::nullopt);
    f.battle.projectiles->Tick(0.1f);  // the first flight has ended
    auto late = first->WaitUntilHit();
    EXPECT_TRUE(late.IsCompleted());  // at once: that flight is over
    const auto second = f.battle.projectiles->Spawn("arrow", f.owner, f.target, 1.0f, std::nullopt);
    // Without reuse of the object the checks below would prove nothing, hence the assertion.
    ASSERT_EQ(second, first);  // the same pooled object
    auto wait = second->WaitUntilHit();
    f.battle.projectiles->Tick(0.1f);
    EXPECT_FALSE(wait.IsCompleted());
}

// The new arrow also needs only 0.05 seconds, so it could land within the same tick of 0.1 if it
// were given that time. One relaunch and one active projectile show that it waits, which also
// keeps a hit that launches another from looping inside a single tick.
TEST(Projectiles, ProjectilesLaunchedByAHitWaitForTheNextTick) {
    Flight f;
    const auto projectile =
        f.battle.projectiles->Spawn("arrow", f.owner, f.target, 100.0f, std::nullopt);
    auto* flying = dynamic_cast<GameProjectileService::GameProjectile*>(projectile.get());
    int relaunched = 0;
    const auto onHit = flying->OnHit().Subscribe([&] {
        ++relaunched;
        f.battle.projectiles->Spawn("arrow", f.owner, f.target, 100.0f, std::nullopt);
    });
    f.battle.projectiles->Tick(0.1f);
    EXPECT_EQ(relaunched, 1);
    EXPECT_EQ(f.battle.projectiles->ActiveProjectiles().Count(), 1);
}

}  // namespace
}  // namespace Qor::Falvenor::Game
