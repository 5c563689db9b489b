/*
 * Exercises a screen effect and the components that play it. Play opens a task that stays pending
 * until MarkAsCompleted, and while it is pending any further play is refused. The particle player
 * reacts to a play by starting its systems, then marks the effect as completed after its duration;
 * another component starts the effect when its node is enabled. The player tests measure that
 * duration by counting engine steps of 0.1 s.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ScreenEffects/Presentation/ScreenEffectPlayers.h"
#include "common/ScreenEffects/ScreenEffect.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/world/ParticleSettings.h"
#include "platform/world/ParticleSystem.h"

namespace Qor::ScreenEffects {
namespace {

using Platform::LogCapture;
using Platform::LogLevel;

TEST(ScreenEffect, ASecondPlayIsRefusedWithAWarningAndTheFirstEndsAtCompletion) {
    Platform::Engine::Engine engine;
    ScreenEffect effect;
    LogCapture log;

    auto first = effect.Play();
    // The refused play returns a task that is already completed, so its caller does not end up
    // waiting for the first play.
    auto second = effect.Play();

    EXPECT_TRUE(effect.IsPlaying().Value());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"Screen effect is already playing!"});
    effect.MarkAsCompleted();
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_FALSE(effect.IsPlaying().Value());
    effect.MarkAsCompleted();  // idle: nothing to complete
    // A mark made while idle is not carried over: the next play is accepted and its task is
    // pending again.
    EXPECT_FALSE(effect.Play().IsCompleted());
}

class ScreenEffectPlayersTest : public ::testing::Test {
protected:
    // The system runs once and does not start by itself, so when it is seen playing, the player
    // must have started it.
    Platform::World::ParticleSystem& System(Platform::Engine::Node& parent, float duration) {
        Platform::World::ParticleSettings settings;
        settings.duration = duration;
        settings.looping = false;
        settings.playOnAwake = false;
        return parent.CreateChild("Particles")
            .AddComponent<Platform::World::ParticleSystem>(settings);
    }
    // The limit of 1000 frames keeps a task that never completes from hanging the test; the count
    // returned then fails the comparison instead.
    int FramesUntilDone(const Platform::Tasks::Task<void>& task) {
        int frames = 0;
        while (!task.IsCompleted() && frames < 1000) {
            engine.Step(0.1f);
            ++frames;
        }
        return frames;
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_ScreenEffectsOverlay");
    std::shared_ptr<ScreenEffect> effect = std::make_shared<ScreenEffect>();
};

TEST_F(ScreenEffectPlayersTest, AParticlePlayerWaitsForItsLongestSystem) {
    auto& node = scene.CreateRoot("Confetti");
    node.SetActive(false);
    auto& shortOne = System(node, 1.5f);
    auto& longOne = System(node, 2.0f);
    auto& player = node.AddComponent<Presentation::ScreenEffectParticlesPlayer>();
    player.SetParticleSystems({&shortOne, &longOne});
    player.Model().Set(effect);
    node.SetActive(true);
    // This step comes before Play, so it does not count towards the 20 frames below.
    engine.Step(0.1f);

    auto play = effect->Play();
    // Both systems start within the call to Play, before another frame has run.
    EXPECT_TRUE(shortOne.IsPlaying());
    EXPECT_TRUE(longOne.IsPlaying());

    // The longer system decides: 2.0 / 0.1 = 20 frames, where the shorter one would give 15.
    EXPECT_EQ(FramesUntilDone(play), 20);  // 2 seconds at 0.1 s a frame
    EXPECT_FALSE(effect->IsPlaying().Value());
}

TEST_F(ScreenEffectPlayersTest, ACustomDurationWinsOverTheSystems) {
    auto& node = scene.CreateRoot("Flash");
    node.SetActive(false);
    auto& system = System(node, 2.0f);
    auto& player = node.AddComponent<Presentation::ScreenEffectParticlesPlayer>();
    player.SetParticleSystems({&system});
    player.SetCustomDuration(true, 0.5f);
    player.Model().Set(effect);
    node.SetActive(true);
    engine.Step(0.1f);

    // The custom 0.5 s takes 5 frames; the system's own 2 s would take 20.
    EXPECT_EQ(FramesUntilDone(effect->Play()), 5);
}

TEST_F(ScreenEffectPlayersTest, APlayerBoundWhilePlayingStartsAtOnceAndADisabledOneStillCompletes) {
    auto play = effect->Play();
    // This frame passes with the effect playing and no player bound. The player's 0.5 s count from
    // its own activation, so the loop below still takes 5 frames and not 4.
    engine.Step(0.1f);
    auto& node = scene.CreateRoot("Late");
    node.SetActive(false);
    auto& player = node.AddComponent<Presentation::ScreenEffectParticlesPlayer>();
    player.SetCustomDuration(true, 0.5f);
    player.Model().Set(effect);
    node.SetActive(true);
    // Disabling the player does not stop its wait. If it did, the effect would stay in the playing
    // state with nothing left to complete it.
    node.SetActive(false);

    EXPECT_EQ(FramesUntilDone(play), 5);
}

TEST_F(ScreenEffectPlayersTest, WithoutAPlayerAPlayStaysPlaying) {
    auto play = effect->Play();
    // These 100 steps cover 10 seconds: time alone does not end a play, only a completion mark
    // does.
    engine.RunFrames(100, 0.1f);
    EXPECT_FALSE(play.IsCompleted());
    // The capture begins after the first play, and the one message it holds comes from the refused
    // second play.
    LogCapture log;
    EXPECT_TRUE(effect->Play().IsCompleted());
    EXPECT_EQ(log.Messages(LogLevel::Warning).size(), 1u);
}

TEST_F(ScreenEffectPlayersTest, PlayWhenEnabledStartsTheEffectOnEveryEnable) {
    auto& node = scene.CreateRoot("Starter");
    node.SetActive(false);
    auto& starter = node.AddComponent<Presentation::PlayScreenEffectWhenEnabled>();
    starter.Model().Set(effect);
    node.SetActive(true);
    EXPECT_TRUE(effect->IsPlaying().Value());
    // The first play has to end before the node is enabled again. Otherwise the second play would
    // be refused, and the last check would pass on the first one alone.
    effect->MarkAsCompleted();
    node.SetActive(false);
    node.SetActive(true);
    EXPECT_TRUE(effect->IsPlaying().Value());
}

}  // namespace
}  // namespace Qor::ScreenEffects
