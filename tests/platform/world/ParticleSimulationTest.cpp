/*
 * Runs particle simulations in small time steps and checks births, deaths, motion, shapes and
 * refused settings against values worked out by hand. Settings and Make build a simulation with
 * its own seeded random source, Play or Emit gives it particles, and Advance moves it on in steps
 * of 1/64 s, so 64 steps are one second. Emission over time needs Play first, whereas Emit and the
 * ageing of particles work without it. The last test covers colour gradients on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/services/SeededRandom.h"
#include "platform/world/ParticleSimulation.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::World {
namespace {

// A step that binary floats hold exactly, so times add up without rounding.
constexpr float Step = 1.0f / 64.0f;

// Lifetime and speed are constants here, so counts and ages do not depend on the random source;
// tests override single fields of the result.
ParticleSettings Settings(float rate, float lifetime) {
    ParticleSettings settings;
    settings.rateOverTime = rate;
    settings.startLifetime = MinMaxFloat::Constant(lifetime);
    settings.startSpeed = MinMaxFloat::Constant(1.0f);
    return settings;
}

// Each call creates a new random source, so two simulations with the same seed draw the same
// numbers without disturbing each other.
ParticleSimulation Make(ParticleSettings settings, std::uint64_t seed = 7) {
    return ParticleSimulation(std::move(settings), std::make_shared<Services::SeededRandom>(seed));
}

void Advance(ParticleSimulation& simulation, int steps) {
    for (int i = 0; i < steps; ++i) simulation.Simulate(Step);
}

struct CountCase {
    const char* name;
    float rate;
    float lifetime;
    float duration;
    bool looping;
    std::vector<ParticleBurst> bursts;
    int maxParticles;
    int steps;
    int alive;
};

class ParticleCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(ParticleCounts, OverTime) {
    const CountCase& c = GetParam();
    ParticleSettings settings = Settings(c.rate, c.lifetime);
    settings.duration = c.duration;
    settings.looping = c.looping;
    settings.bursts = c.bursts;
    settings.maxParticles = c.maxParticles;
    ParticleSimulation simulation = Make(settings);
    simulation.Play();
    Advance(simulation, c.steps);
    EXPECT_EQ(simulation.ParticleCount(), c.alive);
}

// Four seconds at 8 per second give 32 births, of which the 24 born by 3 s are dead, leaving 8.
// Seven steps are 7/64 s, just short of the first birth at 8/64 s. With a 0.5 s cycle, bursts fall
// at 0, 0.25, 0.5 and 0.75 s, giving 16; the next one, due at 1 s, has not fired when the run ends
// exactly then. The limit cuts the burst of 50 to 5 and blocks the steady births after it.
INSTANTIATE_TEST_SUITE_P(
    Emission, ParticleCounts,
    ::testing::Values(
        // Births at 1/8 s, 2/8 s, ...: four by half a second, the last one exactly then.
        CountCase{"RateBeforeAnyDies", 8, 1, 5, true, {}, 1000, 32, 4},
        // After 1.5 s twelve were born; the four born by 0.5 s have reached their lifetime.
        CountCase{"RateWithDeaths", 8, 1, 5, true, {}, 1000, 96, 8},
        CountCase{"SteadyStateIsRateTimesLifetime", 8, 1, 5, true, {}, 1000, 256, 8},
        CountCase{"NothingBeforeTheFirstBirth", 8, 1, 5, true, {}, 1000, 7, 0},
        CountCase{"BurstsOfOneCycle", 0, 10, 5, true, {{0, 5}, {0.25f, 3}}, 1000, 64, 8},
        CountCase{"BurstsRepeatEachCycle", 0, 10, 0.5f, true, {{0, 5}, {0.25f, 3}}, 1000, 64, 16},
        CountCase{"BurstAtTheDurationNeverFires", 0, 10, 0.5f, false, {{0.5f, 4}}, 1000, 64, 0},
        CountCase{"OneCycleStopsBirths", 8, 10, 0.5f, false, {}, 1000, 128, 4},
        CountCase{"LimitHoldsBirthsBack", 64, 10, 5, true, {{0, 50}}, 5, 64, 5},
        CountCase{"ZeroLifetimeNeverShows", 64, 0, 5, true, {}, 1000, 64, 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return info.param.name; });

TEST(ParticleSimulations, ACycleThatDoesNotLoopStopsPlayingWithItsLastParticle) {
    ParticleSettings settings = Settings(8, 0.25f);
    settings.duration = 0.5f;
    settings.looping = false;
    ParticleSimulation simulation = Make(settings);
    simulation.Play();
    // Births fall at 0.125, 0.25, 0.375 and 0.5 s, each living 0.25 s. At 0.5 s the second has
    // just died, so the last two remain.
    Advance(simulation, 32);
    EXPECT_FALSE(simulation.IsEmitting());
    EXPECT_TRUE(simulation.IsPlaying());  // the particle born at 0.5 s still lives
    EXPECT_EQ(simulation.ParticleCount(), 2);
    Advance(simulation, 16);
    EXPECT_EQ(simulation.ParticleCount(), 0);
    EXPECT_FALSE(simulation.IsPlaying());
    EXPECT_FALSE(simulation.IsAlive());
}

TEST(ParticleSimulations, StopLetsParticlesLiveOutOrClearsThem) {
    ParticleSimulation simulation = Make(Settings(8, 1));
    simulation.Play();
    Advance(simulation, 32);
    simulation.Stop();
    EXPECT_FALSE(simulation.IsPlaying());
    EXPECT_TRUE(simulation.IsAlive());
    Advance(simulation, 16);
    EXPECT_EQ(simulation.ParticleCount(), 4);  // no births, no deaths yet
    // This makes 95 steps, or about 1.484 s: the births at 0.125, 0.25 and 0.375 s have died, and
    // the fourth has one step to go.
    Advance(simulation, 47);
    EXPECT_EQ(simulation.ParticleCount(), 1);  // the one born at 0.5 s dies at 1.5 s
    Advance(simulation, 1);
    EXPECT_EQ(simulation.ParticleCount(), 0);

    simulation.Play();
    Advance(simulation, 32);
    simulation.Stop(ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(simulation.ParticleCount(), 0);
    EXPECT_FALSE(simulation.IsAlive());
}

TEST(ParticleSimulations, PlayRestartsOnlyWhenStopped) {
    ParticleSimulation simulation = Make(Settings(8, 1));
    simulation.Play();
    Advance(simulation, 16);
    simulation.Play();  // already playing: the cycle goes on
    EXPECT_FLOAT_EQ(simulation.Time(), 0.25f);
    simulation.Stop();
    simulation.Play();
    // After Stop, the same call begins a new cycle, so the time is 0 again and not 0.25.
    EXPECT_FLOAT_EQ(simulation.Time(), 0.0f);
}

TEST(ParticleSimulations, EmitGivesBirthNowWhetherPlayingOrNot) {
    ParticleSettings settings = Settings(0, 1);
    settings.maxParticles = 10;
    ParticleSimulation simulation = Make(settings);
    simulation.Emit(4);
    EXPECT_EQ(simulation.ParticleCount(), 4);
    EXPECT_FALSE(simulation.IsPlaying());
    EXPECT_TRUE(simulation.IsAlive());
    simulation.Emit(20);
    // Four are alive and the limit is 10, so six of the 20 are born and the rest are dropped
    // without an error.
    EXPECT_EQ(simulation.ParticleCount(), 10);
    EXPECT_THROW_MESSAGE(simulation.Emit(-1), ArgumentOutOfRangeException,
                         "The count must not be negative");
    // Play was not called, yet one second of steps uses up the lifetime of 1 s.
    Advance(simulation, 64);
    EXPECT_EQ(simulation.ParticleCount(), 0);
}

TEST(ParticleSimulations, SameSeedSameParticlesAndHowTimeIsCutBarelyMatters) {
    // A lifetime of 5 s outlasts the one-second run, so nothing dies and index i stands for the
    // same birth in each simulation.
    ParticleSettings settings = Settings(8, 5);
    settings.startSpeed = MinMaxFloat::Between(1, 3);
    settings.startSize = MinMaxFloat::Between(0.5f, 1.5f);
    ParticleSimulation fine = Make(settings, 42);
    ParticleSimulation coarse = Make(settings, 42);
    ParticleSimulation other = Make(settings, 43);
    fine.Play();
    coarse.Play();
    other.Play();
    Advance(fine, 64);
    // Each half-second step holds four births, which must get their own moments inside the step,
    // and the travel since then, to match the fine run.
    coarse.Simulate(0.5f);
    coarse.Simulate(0.5f);
    Advance(other, 64);

    ASSERT_EQ(fine.ParticleCount(), 8);
    ASSERT_EQ(coarse.ParticleCount(), 8);
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        const Particle& a = fine.Particles()[static_cast<std::size_t>(i)];
        const Particle& b = coarse.Particles()[static_cast<std::size_t>(i)];
        // Sizes are compared exactly because both runs draw the same numbers in the same order;
        // positions and ages add up over different steps, so they get a tolerance.
        EXPECT_EQ(a.startSize, b.startSize);
        EXPECT_GE(a.startSize, 0.5f);
        EXPECT_LE(a.startSize, 1.5f);
        EXPECT_NEAR(a.position.x, b.position.x, 1e-4f);
        EXPECT_NEAR(a.position.y, b.position.y, 1e-4f);
        EXPECT_NEAR(a.age, b.age, 1e-5f);
        differs =
            differs || a.startSize != other.Particles()[static_cast<std::size_t>(i)].startSize;
    }
    EXPECT_TRUE(differs);
    // Born 1/8 s apart, the first at 1/8 s: after 1 s the oldest is 7/8 s old.
    EXPECT_FLOAT_EQ(fine.Particles()[0].age, 0.875f);
}

TEST(ParticleSimulations, GravityPullsAlongTheSimulationAxes) {
    ParticleSettings settings = Settings(0, 10);
    settings.startSpeed = MinMaxFloat::Constant(0);
    settings.gravity = {0, -8};
    ParticleSimulation simulation = Make(settings);
    simulation.Emit(1);
    Advance(simulation, 32);
    EXPECT_FLOAT_EQ(simulation.Particles()[0].velocity.y, -4.0f);
    // The exact fall is 0.5 x 8 x 0.5 x 0.5 = 1. Stepping gives about 0.97 or 1.03, depending on
    // whether position or velocity is updated first, and the bound admits both.
    EXPECT_LT(simulation.Particles()[0].position.y, -0.9f);
    EXPECT_FLOAT_EQ(simulation.Particles()[0].position.x, 0.0f);
}

struct ShapeCase {
    const char* name;
    ParticleShape shape;
    float minDistance;  // of born particles from the shape's position
    float maxDistance;
};

class ParticleShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ParticleShapes, PlaceBirthsAndAimThemWithinTheArc) {
    const ShapeCase& c = GetParam();
    ParticleSettings settings = Settings(0, 10);
    settings.shape = c.shape;
    settings.startSpeed = MinMaxFloat::Constant(0);
    // Two simulations split the check: the one at rest serves for birth positions, the one at
    // speed 1 for directions, since a velocity of zero length has none.
    ParticleSimulation still = Make(settings);
    still.Emit(200);
    settings.startSpeed = MinMaxFloat::Constant(1);
    ParticleSimulation moving = Make(settings);
    moving.Emit(200);
    for (std::size_t i = 0; i < 200; ++i) {
        const Particle& p = still.Particles()[i];
        const float distance = (p.position - c.shape.position).Length();
        EXPECT_GE(distance, c.minDistance - 1e-5f);
        EXPECT_LE(distance, c.maxDistance + 1e-5f);
        const Vector2 v = moving.Particles()[i].velocity;
        EXPECT_NEAR(v.Length(), 1.0f, 1e-5f);
        float degrees = std::atan2(v.y, v.x) * 180.0f / 3.14159265f;
        // atan2 gives -180 to 180 degrees, so an angle below the start is moved up one turn: with
        // a start of 0, -90 becomes 270. The tolerance keeps an angle that rounding put just under
        // the start from landing near 360.
        if (degrees < c.shape.startDegrees - 1e-3f) degrees += 360.0f;
        EXPECT_GE(degrees, c.shape.startDegrees - 1e-3f);
        EXPECT_LE(degrees, c.shape.startDegrees + c.shape.arcDegrees + 1e-3f);
    }
}

// Rim has 2 as both bounds, since its births lie on the circle alone, while Disc admits 0 to 2.
// The cone starts at 60 degrees and spans 60, which centres it on 90, straight up.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ParticleShapes,
    ::testing::Values(
        ShapeCase{"Point", {ParticleShapeKind::Point, {1, 2}, 0, false, 0, 360}, 0, 0},
        ShapeCase{"PointUpwardCone", {ParticleShapeKind::Point, {0, 0}, 0, false, 60, 60}, 0, 0},
        ShapeCase{"Disc", {ParticleShapeKind::Circle, {-1, 0}, 2, false, 0, 360}, 0, 2},
        ShapeCase{"Rim", {ParticleShapeKind::Circle, {0, 3}, 2, true, 0, 360}, 2, 2},
        ShapeCase{"QuarterDisc", {ParticleShapeKind::Circle, {0, 0}, 1, false, 0, 90}, 0, 1}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

TEST(ParticleSimulations, WorldSpaceBirthsTakeTheEmitterTransform) {
    ParticleSettings settings = Settings(0, 10);
    settings.simulationSpace = ParticleSimulationSpace::World;
    settings.shape.position = {1, 0};
    settings.shape.arcDegrees = 0;  // straight along +x
    ParticleSimulation simulation = Make(settings);
    // Scale comes first, then rotation, then translation: (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 7). The velocity (1, 0) is scaled and turned to (0, 2) but not shifted.
    simulation.Emit(1, Affine2D::TranslateRotateScale({10, 5}, 90, {2, 2}));
    EXPECT_NEAR(simulation.Particles()[0].position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(simulation.Particles()[0].position.y, 7.0f, 1e-5f);
    EXPECT_NEAR(simulation.Particles()[0].velocity.x, 0.0f, 1e-5f);
    EXPECT_NEAR(simulation.Particles()[0].velocity.y, 2.0f, 1e-5f);
}

struct BadSetting {
    const char* name;
    void (*spoil)(ParticleSettings&);
    const char* parameter;
    const char* message;
};

class RefusedSettings : public ::testing::TestWithParam<BadSetting> {};

TEST_P(RefusedSettings, NameTheSettingAndChangeNothing) {
    const BadSetting& c = GetParam();
    ParticleSimulation simulation = Make(Settings(3, 1));
    ParticleSettings bad = Settings(3, 1);
    c.spoil(bad);
    try {
        simulation.SetSettings(bad);
        ADD_FAILURE() << "accepted";
    } catch (const ArgumentOutOfRangeException& error) {
        // The name is that of the top-level field, so a bad radius is reported as "shape" and a
        // bad burst count as "bursts".
        EXPECT_EQ(error.ParamName(), c.parameter);
        EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_FLOAT_EQ(simulation.Settings().rateOverTime, 3.0f);
}

// Each row spoils one field of otherwise accepted settings, so the message can be traced to one
// check. MinMaxFloat::Between has to take the infinite bound without throwing, as spoil runs
// outside the try block; the refusal comes from SetSettings.
INSTANTIATE_TEST_SUITE_P(
    Checks, RefusedSettings,
    ::testing::Values(
        BadSetting{"ZeroDuration", [](ParticleSettings& s) { s.duration = 0; }, "duration",
                   "The duration must be a finite number above 0"},
        BadSetting{"NegativeRate", [](ParticleSettings& s) { s.rateOverTime = -1; }, "rateOverTime",
                   "The emission rate must be a finite number that is not negative"},
        BadSetting{"NegativeLimit", [](ParticleSettings& s) { s.maxParticles = -1; },
                   "maxParticles", "The particle limit must not be negative"},
        BadSetting{"InfiniteLifetime",
                   [](ParticleSettings& s) { s.startLifetime = MinMaxFloat::Between(1, INFINITY); },
                   "startLifetime", "Start values must be finite numbers"},
        BadSetting{"NegativeBurst",
                   [](ParticleSettings& s) {
                       s.bursts = {{0, -2}};
                   },
                   "bursts", "A burst needs a finite time and a count that is not negative"},
        BadSetting{"NegativeRadius", [](ParticleSettings& s) { s.shape.radius = -1; }, "shape",
                   "The shape's radius must be a finite number that is not negative"},
        BadSetting{"NaNGravity",
                   [](ParticleSettings& s) {
                       s.gravity = {NAN, 0};
                   },
                   "gravity", "The value must be finite"}),
    [](const ::testing::TestParamInfo<BadSetting>& info) { return info.param.name; });

TEST(ColorGradients, InterpolateBetweenKeysAndHoldOutside) {
    // The keys are given out of order, yet time 0 gives White from the key at 0.25, so they are
    // used by time and not by position.
    const ColorGradient gradient{{0.5f, Color::Red}, {0.25f, Color::White}, {1.0f, Color::Clear}};
    EXPECT_EQ(gradient.Evaluate(0.0f), Color::White);
    EXPECT_EQ(gradient.Evaluate(0.5f), Color::Red);
    // Halfway from red at 0.5 to clear at 1.0, so red and alpha have both fallen from 1 to 0.5.
    EXPECT_EQ(gradient.Evaluate(0.75f), (Color{0.5f, 0, 0, 0.5f}));
    EXPECT_EQ(gradient.Evaluate(2.0f), Color::Clear);
    EXPECT_EQ(ColorGradient().Evaluate(0.3f), Color::White);
    // A key outside [0, 1] is refused, although Evaluate accepts 2.0 and holds the last colour.
    EXPECT_THROW_MESSAGE(ColorGradient({{1.5f, Color::Red}}), ArgumentOutOfRangeException,
                         "A gradient key's time must lie in [0, 1]");
}

}  // namespace
}  // namespace Qor::Platform::World
