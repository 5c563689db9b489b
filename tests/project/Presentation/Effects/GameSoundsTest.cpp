/*
 * Checks the game's sounds in two ways: the length of their clips, and their behaviour when played
 * through the real audio controller and mixer. The parameterised test looks a sound up by id and
 * measures its clips. The other test wires the audio system, player factory and controller
 * together, routes the sounds to the mixer's groups, plays music and coin, and moves time on by
 * hand through the shared tickable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Audio/AudioController.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/Ticks/CompositeTickable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/SeededRandom.h"
#include "project/Presentation/Effects/GameSounds.h"

namespace Qor::Falvenor::Presentation {
namespace {

// A sound's id and the length in seconds expected of each clip in its first config.
struct ClipCase {
    const char* id;
    float seconds;
};

class GameSoundClips : public ::testing::TestWithParam<ClipCase> {};

TEST_P(GameSoundClips, EachSoundHasItsGeneratedLength) {
    const auto sounds = GameSounds::Create();
    for (const auto& sound : sounds->All()) {
        if (sound->Id() != GetParam().id) continue;
        // Stops here on an empty list, since front() below needs an element.
        ASSERT_FALSE(sound->Configs().empty());
        for (const auto& clip : sound->Configs().front().Clips)
            EXPECT_NEAR(clip->Length(), GetParam().seconds, 1e-3) << clip->Name();
        return;
    }
    // Reached only when no sound has the id, so a renamed or removed sound fails instead of
    // passing unchecked.
    FAIL() << "no sound " << GetParam().id;
}

INSTANTIATE_TEST_SUITE_P(Sounds, GameSoundClips,
                         ::testing::Values(ClipCase{"sfx-hit", 0.08f}, ClipCase{"sfx-kill", 0.22f},
                                           ClipCase{"sfx-coin", 0.16f}, ClipCase{"sfx-chest", 0.4f},
                                           ClipCase{"sfx-level-up", 0.6f},
                                           ClipCase{"sfx-button", 0.05f},
                                           ClipCase{"music-loop", 8.0f}));

TEST(GameSounds, ThroughTheMixerTheEffectsAndTheMusicFollowTheirVolumes) {
    Platform::Engine::Engine engine;
    engine.Step(0.0f);
    auto audio = std::make_shared<Platform::Audio::AudioSystem>();
    auto ticks = std::make_shared<Ticks::CompositeTickable>();
    auto controller = std::make_shared<Audio::AudioController>(
        audio,
        std::make_shared<Audio::AudioPlayerFactory>([audio] { return audio->CreateSource(); }, 4),
        ticks, nullptr);
    controller->Initialize();
    auto sounds = GameSounds::Create();
    sounds->Route(audio->Mixer().FindGroup("SFX"), audio->Mixer().FindGroup("Music"));
    auto random = std::make_shared<Platform::Services::SeededRandom>(3);
    // A sound asset can play only through a SoundFX built for this controller, so both values are
    // set before the first Play.
    sounds->coin->SetValue(sounds->coin->ToSoundFX(controller, random, engine.Handle()));
    sounds->music->SetValue(sounds->music->ToSoundFX(controller, random, engine.Handle()));

    // The order matters: music starts first and so is players[0], the coin players[1]. The volumes
    // change after both have started, which shows that running sounds follow them.
    sounds->music->Play();
    sounds->coin->Play();
    controller->SetMusicSFXVolume(0.5f);
    controller->SetGameSFXVolume(0.0f);
    const auto players = audio->Sources();
    ASSERT_EQ(players.size(), 2u);

    EXPECT_NEAR(players[0]->EffectiveVolume(), 0.5f * 0.5f, 1e-4);  // music at 0.5 of 0.5
    EXPECT_EQ(players[1]->EffectiveVolume(), 0.0f);                 // effects silenced
    EXPECT_TRUE(players[0]->Loop());
    // Sixty ticks make one second, longer than the coin's 0.16 seconds and well inside the music's
    // 8.
    for (int i = 0; i < 60; ++i) ticks->Tick(1.0f / 60.0f);
    EXPECT_TRUE(players[0]->IsPlaying());   // the loop goes on
    EXPECT_FALSE(players[1]->IsPlaying());  // the coin has ended
    sounds->music->Stop();
    // Forty ticks are about 0.67 seconds, enough to outlast the fade.
    for (int i = 0; i < 40; ++i) ticks->Tick(1.0f / 60.0f);  // its half-second fade
    EXPECT_FALSE(players[0]->IsPlaying());
}

}  // namespace
}  // namespace Qor::Falvenor::Presentation
