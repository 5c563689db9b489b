/*
 * Steps an engine by hand and checks how ParticleSystem emits, ages, draws and resets its
 * particles. The tests start from the Sparks() settings, change a few fields, add the component to
 * a node and then call Frames() or Emit(). Results are read from the component's own counters or
 * from the draw commands that Render() returns. At 8 particles a second and one second of life,
 * the expected counts follow from the number of frames.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/render/DrawCommand.h"
#include "platform/services/SeededRandom.h"
#include "platform/world/ParticleSystem.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Platform::World {
namespace {

using Render::DrawCommand;
using Render::FilledCircle;
using Render::FilledRect;

// A power of two, so repeated sums of it are exact in binary floating point: 32 steps make exactly
// 0.5, with no rounding near the moment a particle is due.
constexpr float Step = 1.0f / 64.0f;

class ParticleSystems : public Testing::WorldTest {
protected:
    // Zero speed keeps a particle where it was born and constant ranges leave nothing to chance,
    // so places and sizes can be compared exactly.
    ParticleSettings Sparks() {
        ParticleSettings settings;
        settings.rateOverTime = 8;
        settings.startLifetime = MinMaxFloat::Constant(1);
        settings.startSpeed = MinMaxFloat::Constant(0);
        settings.startSize = MinMaxFloat::Constant(0.5f);
        settings.startColor = MinMaxColor::Constant(Color::Yellow);
        return settings;
    }
    void Frames(int count) { engine.RunFrames(count, Step); }

    Engine::Node& emitter = NewNode("sparks");
};

// 32 steps are 0.5 seconds, and 8 a second for 0.5 seconds gives 4 particles. Sparks() sets no
// duration, so the 5 seconds are the default.
TEST_F(ParticleSystems, PlayOnAwakeAndAdvanceWithTheFrames) {
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>(Sparks());
    EXPECT_TRUE(sparks.IsPlaying());
    Frames(32);
    EXPECT_EQ(sparks.ParticleCount(), 4);
    EXPECT_FLOAT_EQ(sparks.Time(), 0.5f);
    EXPECT_FLOAT_EQ(sparks.Duration(), 5.0f);
}

TEST_F(ParticleSystems, WithoutPlayOnAwakeOnlyEmitGivesParticles) {
    ParticleSettings settings = Sparks();
    settings.playOnAwake = false;
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>(settings);
    Frames(32);
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_EQ(sparks.ParticleCount(), 0);
    sparks.Emit(3);
    EXPECT_EQ(sparks.ParticleCount(), 3);
    // Eight frames are 0.125 seconds, time for one emission. The three particles emitted by hand
    // are still within their one second of life, which makes 4.
    sparks.Play();
    Frames(8);
    EXPECT_EQ(sparks.ParticleCount(), 4);
}

TEST_F(ParticleSystems, DisablingClearsAndEnablingPlaysAgain) {
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>(Sparks());
    Frames(32);
    emitter.SetActive(false);
    EXPECT_EQ(sparks.ParticleCount(), 0);
    EXPECT_FALSE(sparks.IsPlaying());
    // Time starts again from 0 instead of the 0.5 seconds reached before: enabling restarts the
    // system, it does not resume it.
    emitter.SetActive(true);
    EXPECT_TRUE(sparks.IsPlaying());
    EXPECT_FLOAT_EQ(sparks.Time(), 0.0f);
}

TEST_F(ParticleSystems, DrawEachParticleAsADiscOrSquareOfItsSize) {
    emitter.SetLocalPosition({1, 0, 0});
    ParticleSettings settings = Sparks();
    settings.playOnAwake = false;
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>(settings);
    // The node's x of 1 lands at 270 + 96 = 366. Size 0.5 is the width, 48 px, so the radius is 24
    // and the square below starts at 366 - 24 = 342 and 480 - 24 = 456.
    sparks.Emit(2);
    const auto& discs = Render().Commands();
    ASSERT_EQ(discs.size(), 2u);
    for (const DrawCommand& command : discs) {
        ASSERT_NE(command.As<FilledCircle>(), nullptr);
        EXPECT_EQ(command.As<FilledCircle>()->center, (Vector2{366, 480}));
        EXPECT_FLOAT_EQ(command.As<FilledCircle>()->radius, 24.0f);
        EXPECT_EQ(command.color, Color::Yellow);
    }
    settings.renderMode = ParticleRenderMode::Square;
    // New settings keep the living particles: the same two are drawn again as squares without
    // another Emit().
    sparks.SetSettings(settings);
    const auto& squares = Render().Commands();
    ASSERT_EQ(squares.size(), 2u);
    ASSERT_NE(squares[0].As<FilledRect>(), nullptr);
    EXPECT_EQ(squares[0].As<FilledRect>()->rect, (Render::Rect{342, 456, 48, 48}));
}

TEST_F(ParticleSystems, SizeAndColourChangeOverLifetime) {
    ParticleSettings settings = Sparks();
    settings.playOnAwake = false;
    settings.endSizeFactor = 0;
    settings.colorOverLifetime = ColorGradient::Linear(Color::White, Color{1, 1, 1, 0});
    ParticleSystem& sparks = emitter.AddComponent<ParticleSystem>(settings);
    sparks.Emit(1);
    Frames(32);  // half its life
    // At half life the size factor is 0.5, so the disc is 0.5 * 0.5 * 96 = 24 px wide. The
    // gradient stands at white with alpha 0.5 and multiplies the yellow start colour.
    const auto& commands = Render().Commands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_FLOAT_EQ(commands[0].As<FilledCircle>()->radius, 12.0f);
    EXPECT_EQ(commands[0].color, (Color{1, 1, 0, 0.5f}));
}

TEST_F(ParticleSystems, LocalParticlesMoveWithTheEmitterWorldOnesStay) {
    ParticleSettings settings = Sparks();
    settings.playOnAwake = false;
    ParticleSystem& local = emitter.AddComponent<ParticleSystem>(settings);
    Engine::Node& other = NewNode("smoke");
    settings.simulationSpace = ParticleSimulationSpace::World;
    ParticleSystem& placed = other.AddComponent<ParticleSystem>(settings);
    local.Emit(1);
    placed.Emit(1);
    // Both nodes move only after emitting. The local particle goes along to 270 + 96 = 366, while
    // the world one keeps its birthplace at 270.
    emitter.SetLocalPosition({1, 0, 0});
    other.SetLocalPosition({1, 0, 0});
    const auto& commands = Render().Commands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].As<FilledCircle>()->center, (Vector2{366, 480}));
    EXPECT_EQ(commands[1].As<FilledCircle>()->center, (Vector2{270, 480}));
}

TEST_F(ParticleSystems, TwoSystemsMadeAlikeBehaveAlike) {
    ParticleSettings settings = Sparks();
    settings.startSpeed = MinMaxFloat::Between(1, 2);
    ParticleSystem& first = emitter.AddComponent<ParticleSystem>(settings);
    ParticleSystem& second = NewNode("twin").AddComponent<ParticleSystem>(settings);
    ParticleSystem& seeded = NewNode("seeded").AddComponent<ParticleSystem>(
        settings, std::make_shared<Services::SeededRandom>(99));
    // 40 steps are 0.625 seconds, so 5 particles, none of them expired. Index 4 is the newest, and
    // its velocity matches only if all the random draws before it matched too.
    Frames(40);
    ASSERT_EQ(first.ParticleCount(), 5);
    ASSERT_EQ(second.ParticleCount(), 5);
    ASSERT_EQ(seeded.ParticleCount(), 5);
    EXPECT_EQ(first.Simulation().Particles()[4].velocity,
              second.Simulation().Particles()[4].velocity);
    EXPECT_NE(first.Simulation().Particles()[4].velocity,
              seeded.Simulation().Particles()[4].velocity);
}

}  // namespace
}  // namespace Qor::Platform::World
