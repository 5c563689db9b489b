/*
 * Checks the health controller on its own, with real stats and a hand-stepped engine but no battle
 * around it. Health is kept as a fraction of MaxHealth, and points are derived from the two, so
 * damage and healing move the fraction while a stat change moves only the points. Regeneration
 * runs on engine frames, and being alive depends on both a fraction above zero and a life that
 * hasn't ended.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/rx/CompositeDisposable.h"
#include "project/Domain/Game/GameUnitHealthController.h"
#include "project/Domain/Game/GameUnitStatContainer.h"
#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Game {
namespace {

using Mode = ProcessingPipelines::IProcessingPipelineStat<>::Mode;

// A health controller over stats with the given MaxHealth (and HealthRegen), in a life.
struct Health {
    // Zero means that no modifier is added, leaving the stat at its default. The modifiers go in
    // before Enable, so the life begins with its stats already in place.
    explicit Health(double maxHealth, double regen = 0) {
        if (maxHealth != 0)
            modifiers.push_back(stats->MaxHealth()->GenericPipeline()->Add(BigDouble(maxHealth)));
        if (regen != 0)
            modifiers.push_back(stats->HealthRegen()->GenericPipeline()->Add(BigDouble(regen)));
        health.Enable(life);
    }

    // Members are initialised in the order they are declared, so engine and stats must stay above
    // health, which takes both in its initialiser.
    Platform::Engine::Engine engine;
    std::shared_ptr<GameUnitStatContainer> stats =
        std::make_shared<GameUnitStatContainer>(GameUnitStatsConfig{});
    // Owns the stat modifiers: clearing this vector takes them off the stats.
    std::vector<Platform::Rx::Disposable> modifiers;
    GameUnitHealthController health{stats, engine.Handle()};
    // Ends the life when cleared. Being declared last, it is destroyed first, while the controller
    // and engine still exist.
    Platform::Rx::CompositeDisposable life;
};

struct DamageCase {
    double maxHealth;
    std::vector<double> hits;
    float fraction;
    double points;
};

class HealthDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(HealthDamage, LowersTheFractionByTheShareOfMaxHealth) {
    const auto& c = GetParam();
    Health unit(c.maxHealth);
    for (double hit : c.hits) unit.health.TakeDamage(BigDouble(hit));
    EXPECT_FLOAT_EQ(unit.health.CurrentHealthFraction().Value(), c.fraction);
    // The fraction is a float, so the error in points grows with their size. The second term
    // scales the tolerance to match, which the case with 5e29 points needs.
    EXPECT_NEAR(unit.health.CurrentHealth().Value().ToDouble(), c.points, 1e-4 + c.points * 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Shares, HealthDamage,
    ::testing::Values(DamageCase{100, {30}, 0.7f, 70},
                      DamageCase{100, {30, 500}, 0.0f, 0},  // the share is capped at 1
                      DamageCase{100, {0}, 1.0f, 100},
                      DamageCase{30, {29}, 1.0f - 29.0f / 30.0f, 1}, DamageCase{30, {30}, 0.0f, 0},
                      DamageCase{1e30, {5e29}, 0.5f, 5e29}));

TEST(HealthController, HealingNeverGoesAboveFullHealth) {
    Health unit(100);
    unit.health.TakeDamage(BigDouble(60));
    unit.health.Heal(BigDouble(20));
    EXPECT_FLOAT_EQ(unit.health.CurrentHealthFraction().Value(), 0.6f);
    unit.health.Heal(BigDouble(1000));
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 1.0f);
}

// A MaxHealth of zero is read as one point, so the share of a hit stays defined: 0 damage leaves
// the fraction at 1, and 1 damage takes it to 0.
TEST(HealthController, WithoutMaxHealthItReadsOneAndNeverDividesByZero) {
    Health unit(0);
    EXPECT_EQ(unit.health.CurrentHealth().Value(), BigDouble::One);
    unit.health.Heal(BigDouble::Zero);
    unit.health.TakeDamage(BigDouble::Zero);
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 1.0f);
    EXPECT_TRUE(unit.health.IsLethal(BigDouble(1)));
    unit.health.TakeDamage(BigDouble(1));
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 0.0f);
    EXPECT_FALSE(std::isnan(unit.health.CurrentHealthFraction().Value()));
    EXPECT_FALSE(unit.health.IsAlive());
}

TEST(HealthController, AChangeOfMaxHealthKeepsTheFractionAndScalesThePoints) {
    Health unit(100);
    unit.health.TakeDamage(BigDouble(50));
    EXPECT_EQ(unit.health.CurrentHealth().Value(), BigDouble(50));
    // MaxHealth goes from 100 to 200 while the fraction stays at 0.5, so the points rise from 50
    // to 100.
    const auto more = unit.stats->MaxHealth()->GenericPipeline()->Add(BigDouble(100));
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 0.5f);
    EXPECT_EQ(unit.health.CurrentHealth().Value(), BigDouble(100));
}

TEST(HealthController, NegativeAmountsAreRefusedAndChangeNothing) {
    Health unit(100);
    unit.health.TakeDamage(BigDouble(10));
    EXPECT_THROW_MESSAGE(unit.health.TakeDamage(BigDouble(-1)),
                         Platform::ArgumentOutOfRangeException, "Damage must be non-negative.");
    EXPECT_THROW_MESSAGE(unit.health.Heal(BigDouble(-1)), Platform::ArgumentOutOfRangeException,
                         "Heal amount must be non-negative.");
    // The checks above cover type and message; these blocks read the parameter name, which differs
    // between the two methods.
    try {
        unit.health.Heal(BigDouble(-1));
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "healAmount");
    }
    try {
        unit.health.TakeDamage(BigDouble(-1));
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "damage");
    }
    EXPECT_FLOAT_EQ(unit.health.CurrentHealthFraction().Value(), 0.9f);
    // Asking about a negative hit just answers false, whereas applying one throws.
    EXPECT_FALSE(unit.health.IsLethal(BigDouble(-1000)));
}

TEST(HealthController, RegeneratesEachFrameByHealthRegenTimesDeltaTime) {
    Health unit(100, 6);
    unit.health.TakeDamage(BigDouble(50));
    // 6 per second over 0.5 s adds 3 points, and the shorter frame below adds 6 * 0.25 = 1.5.
    // Uneven frames show that the gain follows elapsed time, not the frame count.
    unit.engine.Step(0.5f);
    EXPECT_NEAR(unit.health.CurrentHealth().Value().ToDouble(), 53.0, 1e-4);
    unit.engine.Step(0.25f);
    EXPECT_NEAR(unit.health.CurrentHealth().Value().ToDouble(), 54.5, 1e-4);
}

TEST(HealthController, AUnitAtZeroHealthNeitherRegeneratesNorHeals) {
    Health unit(100, 6);
    unit.health.TakeDamage(BigDouble(100));
    // Five seconds at 6 per second would give back 30 points if zero health didn't stop
    // regeneration. Only Reset brings such a unit back.
    unit.engine.RunFrames(10, 0.5f);
    unit.health.Heal(BigDouble(50));
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 0.0f);
}

TEST(HealthController, ALifeThatEndedIsNotAliveAndNoHitIsLethalToIt) {
    Health unit(30);
    EXPECT_TRUE(unit.health.IsAlive());
    // The limit is inclusive: a hit equal to the remaining points kills, one point less doesn't.
    EXPECT_TRUE(unit.health.IsLethal(BigDouble(30)));
    EXPECT_FALSE(unit.health.IsLethal(BigDouble(29)));
    // Health is still full here, so the answers below change purely because the life has ended.
    unit.life.Clear();
    EXPECT_FALSE(unit.health.IsAlive());
    EXPECT_FALSE(unit.health.IsLethal(BigDouble(30)));
    unit.modifiers.clear();  // its stats taken off, as a disposed unit's are
    EXPECT_EQ(unit.health.CurrentHealth().Value(), BigDouble::One);
    // With the stats gone, health reads one point, and a hit of 1 would count as lethal if the
    // ended life weren't checked too.
    EXPECT_FALSE(unit.health.IsLethal(BigDouble(1)));
}

TEST(HealthController, ResetRestoresFullHealth) {
    Health unit(100);
    unit.health.TakeDamage(BigDouble(100));
    unit.health.Reset();
    EXPECT_EQ(unit.health.CurrentHealthFraction().Value(), 1.0f);
    EXPECT_TRUE(unit.health.IsAlive());
}

}  // namespace
}  // namespace Qor::Falvenor::Game
