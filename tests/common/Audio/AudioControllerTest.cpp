/*
 * Runs the audio controller against an in-memory audio system, with time moved by hand through a
 * composite tickable. A request goes to the controller, which takes a player from the factory and
 * returns a handle; ticks then advance, pause, fade or end the playback, and an ended one gives
 * its player and record back for reuse. The tests read the result from both sides, through the
 * handle and through the audio sources and mixer. Volume tests also use a preferences file in a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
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
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "tests/support/AllocationCounter.h"

namespace Qor::Audio {
namespace {

using Platform::Audio::AudioClip;
using Platform::Audio::AudioSystem;
using Platform::Services::Files;
using Platform::Services::Preferences;

// The low sample rate keeps the generated data small: 0.25 seconds takes 250 samples.
std::shared_ptr<const AudioClip> Clip(float seconds) {
    Platform::Audio::ToneSettings tone;
    tone.lengthSeconds = seconds;
    tone.sampleRate = 1000;
    return AudioClip::Generate("tone", tone);
}

// Owns a directory for the life of the object. The name joins the object's address with the test
// run's seed, so two folders alive at once in a process get different paths.
class TempFolder {
public:
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("qor-audio-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // An address can come up again in a later run, and a leftover prefs.json would then be
        // read as stored volumes.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Wires one controller with its collaborators. Preferences stay null unless asked for, so the
// playback tests touch no settings file. The factory's callback captures this, so a Rig has to
// stay where it was built.
struct Rig {
    explicit Rig(int poolSize = 4, bool withPreferences = false) {
        if (withPreferences)
            preferences = std::make_shared<Preferences>(Files(), folder.path / "prefs.json");
        factory = std::make_shared<AudioPlayerFactory>([this] { return audio->CreateSource(); },
                                                       poolSize);
        controller = std::make_shared<AudioController>(audio, factory, ticks, preferences);
    }
    // Makes a new clip per call and leaves the other fields at their defaults, so a test sets just
    // the loop, fade or time modifier it is about.
    ISoundFX::OnPlaySFXData Request(float seconds, float volume = 1.0f) const {
        ISoundFX::OnPlaySFXData data;
        data.Clip = Clip(seconds);
        data.Volume = volume;
        return data;
    }
    // Dereferences the lookup directly, so the parameter must be one the mixer has. The result is
    // in decibels, where 0 is full volume.
    float Gain(const char* parameter) const { return *audio->Mixer().GetFloat(parameter); }

    // First member, hence destroyed last: the directory is removed after the preferences and
    // controller pointers are released.
    TempFolder folder;
    std::shared_ptr<AudioSystem> audio = std::make_shared<AudioSystem>();
    std::shared_ptr<Ticks::CompositeTickable> ticks = std::make_shared<Ticks::CompositeTickable>();
    std::shared_ptr<Preferences> preferences;
    std::shared_ptr<AudioPlayerFactory> factory;
    std::shared_ptr<AudioController> controller;
};

// One row: the volume passed in, the linear value expected in the property and the preferences,
// and the expected mixer gain.
struct VolumeCase {
    const char* name;
    float volume;
    float stored;
    float decibels;
};

class VolumeToMixer : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeToMixer, SetsTheGainStoresTheLinearVolumeAndPublishesIt) {
    const auto& c = GetParam();
    Rig rig(0, true);
    rig.controller->SetGameSFXVolume(c.volume);
    rig.controller->SetMusicSFXVolume(c.volume);

    EXPECT_NEAR(rig.Gain("SFXVolume"), c.decibels, 1e-3);
    EXPECT_NEAR(rig.Gain("MusicVolume"), c.decibels, 1e-3);
    EXPECT_FLOAT_EQ(rig.controller->GameSFXVolume().Value(), c.stored);
    EXPECT_FLOAT_EQ(rig.controller->MusicSFXVolume().Value(), c.stored);
    // A second Preferences object on the same path proves that the values reached the file and not
    // just the memory of the first one. The default of -1 is outside the stored range, so a
    // missing key cannot pass.
    const Preferences reloaded(Files(), rig.folder.path / "prefs.json");
    EXPECT_FLOAT_EQ(reloaded.GetFloat("SFXVolume", -1.0f), c.stored);
    EXPECT_FLOAT_EQ(reloaded.GetFloat("MusicVolume", -1.0f), c.stored);
}

// Gain is 20 * log10(volume), so 0.5 gives -6.0206 and 0.1 gives -20. The formula would give -180
// for 1e-9, which is raised to the floor of -144 while the stored value stays 1e-9. Clamping
// differs: 2 is stored as 1, and negative or NaN input is stored as 0.
INSTANTIATE_TEST_SUITE_P(
    DecibelTable, VolumeToMixer,
    ::testing::Values(
        VolumeCase{"Full", 1.0f, 1.0f, 0.0f}, VolumeCase{"Half", 0.5f, 0.5f, -6.0206f},
        VolumeCase{"Tenth", 0.1f, 0.1f, -20.0f}, VolumeCase{"Silent", 0.0f, 0.0f, -144.0f},
        VolumeCase{"AboveOneIsClamped", 2.0f, 1.0f, 0.0f},
        VolumeCase{"NegativeIsSilent", -0.5f, 0.0f, -144.0f},
        VolumeCase{"NaNIsSilent", std::numeric_limits<float>::quiet_NaN(), 0.0f, -144.0f},
        VolumeCase{"TinyIsFlooredAtSilence", 1e-9f, 1e-9f, -144.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// Just the music volume is stored beforehand, so the sound volume shows the default of 1 for a
// missing key. For 0.25 the gain is 20 * log10(0.25), about -12.0412.
TEST(AudioController, VolumesReadZeroUntilInitializeAppliesTheStoredOnes) {
    Rig rig(0, true);
    rig.preferences->SetFloat("MusicVolume", 0.25f);
    EXPECT_EQ(rig.controller->GameSFXVolume().Value(), 0.0f);
    EXPECT_EQ(rig.controller->MusicSFXVolume().Value(), 0.0f);

    rig.controller->Initialize();

    EXPECT_EQ(rig.controller->GameSFXVolume().Value(), 1.0f);
    EXPECT_EQ(rig.controller->MusicSFXVolume().Value(), 0.25f);
    EXPECT_NEAR(rig.Gain("MusicVolume"), -12.0412f, 1e-3);
}

TEST(AudioController, AConfigurationChangeAppliesTheStoredVolumesAgain) {
    Rig rig(0, true);
    rig.controller->Initialize();
    rig.controller->SetGameSFXVolume(0.5f);
    rig.audio->Mixer().SetFloat("SFXVolume", 0.0f);  // the new device lost the gain

    rig.audio->RaiseConfigurationChanged(true);

    EXPECT_NEAR(rig.Gain("SFXVolume"), -6.0206f, 1e-3);
    // After Dispose the same event must leave the mixer alone, so the gain set by hand stays at 0
    // instead of going back to -6.0206.
    rig.controller->Dispose();
    rig.audio->Mixer().SetFloat("SFXVolume", 0.0f);
    rig.audio->RaiseConfigurationChanged(true);
    EXPECT_EQ(rig.Gain("SFXVolume"), 0.0f);
}

TEST(AudioController, APlaybackEndsWhenItsClipHasPlayedAndReturnsItsPlayer) {
    Rig rig;
    const auto handle = rig.controller->PlaySoundFX(rig.Request(0.25f));
    ASSERT_TRUE(handle.IsPlaying());
    const auto player = rig.audio->Sources().front();
    EXPECT_TRUE(player->IsPlaying());

    // Fourteen frames make about 0.233 seconds, short of the 0.25 second clip; the fifteenth
    // reaches its end.
    for (int i = 0; i < 14; ++i) rig.ticks->Tick(1.0f / 60.0f);
    EXPECT_TRUE(handle.IsPlaying());
    rig.ticks->Tick(1.0f / 60.0f);

    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(rig.factory->HasPooledInstances());
    EXPECT_EQ(rig.controller->IdlePlaybackCount(), 1u);
}

// Pausing is driven by the frame time alone: a tick of 0 pauses the players and the next positive
// tick resumes them. No pause call is made on the controller.
TEST(AudioController, AFrameOfZeroTimePausesEveryPlaybackAndThePositiveOneResumesThem) {
    Rig rig;
    auto first = rig.controller->PlaySoundFX(rig.Request(1.0f));
    auto second = rig.controller->PlaySoundFX(rig.Request(1.0f));
    rig.ticks->Tick(0.1f);
    const auto players = rig.audio->Sources();
    ASSERT_EQ(players.size(), 2u);

    rig.ticks->Tick(0.0f);
    EXPECT_TRUE(players[0]->IsPaused());
    EXPECT_TRUE(players[1]->IsPaused());
    for (int i = 0; i < 100; ++i) rig.ticks->Tick(0.0f);  // a paused playback does not run out
    EXPECT_TRUE(first.IsPlaying());

    rig.ticks->Tick(0.1f);
    EXPECT_TRUE(players[0]->IsPlaying());
    EXPECT_TRUE(players[1]->IsPlaying());
}

TEST(AudioController, ALoopingPlaybackEndsOnlyByItsHandle) {
    Rig rig;
    auto request = rig.Request(0.1f);
    request.IsLoop = true;
    const auto handle = rig.controller->PlaySoundFX(request);
    // Ten seconds of frames, a hundred times the clip's length, so an end by elapsed time would
    // show.
    for (int i = 0; i < 600; ++i) rig.ticks->Tick(1.0f / 60.0f);
    EXPECT_TRUE(handle.IsPlaying());

    handle.Dispose();

    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_FALSE(rig.audio->Sources().front()->IsPlaying());
}

TEST(AudioController, AFadeOutLowersTheVolumeByItsRateAndStopsWhenItsTimeIsUp) {
    Rig rig;
    auto request = rig.Request(5.0f, 0.8f);
    request.FadeOutDuration = 0.5f;
    const auto handle = rig.controller->PlaySoundFX(request);
    // Needed before the handle is disposed: this frame's 0.1 seconds is the time that the first
    // fade step uses.
    rig.ticks->Tick(0.1f);
    const auto player = rig.audio->Sources().front();

    handle.Dispose();  // the first step at once, with the latest frame time
    EXPECT_NEAR(player->Volume(), 0.8f - 1.6f * 0.1f, 1e-5);
    EXPECT_TRUE(player->IsPlaying());
    std::vector<float> volumes;
    for (int i = 0; i < 3; ++i) {
        rig.ticks->Tick(0.1f);
        volumes.push_back(player->Volume());
    }
    EXPECT_NEAR(volumes[0], 0.48f, 1e-5);
    EXPECT_NEAR(volumes[1], 0.32f, 1e-5);
    EXPECT_NEAR(volumes[2], 0.16f, 1e-5);
    EXPECT_TRUE(player->IsPlaying());
    rig.ticks->Tick(0.1f);  // half a second since the fade began
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(rig.controller->IdlePlaybackCount(), 1u);
}

// Records are recycled, so a handle has to stand for one use of its record and not for the record
// itself. Otherwise disposing the first handle would cut off the second sound.
TEST(AudioController, AStaleHandleEndsNothingAfterItsRecordWasReused) {
    Rig rig(1);
    const auto first = rig.controller->PlaySoundFX(rig.Request(0.1f));
    rig.ticks->Tick(0.2f);
    ASSERT_FALSE(first.IsPlaying());
    const auto second = rig.controller->PlaySoundFX(rig.Request(1.0f));
    ASSERT_EQ(rig.controller->IdlePlaybackCount(), 0u);  // the same record, reused

    first.Dispose();
    first.Dispose();

    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(rig.audio->Sources().front()->IsPlaying());
}

TEST(AudioController, APlaybackWithATimeModifierFollowsOnlyThatTime) {
    Rig rig;
    auto request = rig.Request(0.5f);
    request.TimeModifier = std::make_shared<Ticks::CompositeTickable>();
    const auto handle = rig.controller->PlaySoundFX(request);

    // A full second of frame time, twice the clip's length, has no effect. The modifier then needs
    // five ticks of 0.1 to reach 0.5 seconds.
    for (int i = 0; i < 10; ++i) rig.ticks->Tick(0.1f);  // the frame's time does not count
    EXPECT_TRUE(handle.IsPlaying());
    for (int i = 0; i < 4; ++i) request.TimeModifier->Tick(0.1f);
    EXPECT_TRUE(handle.IsPlaying());
    request.TimeModifier->Tick(0.1f);

    EXPECT_FALSE(handle.IsPlaying());
    // An ended playback must also leave the modifier, or it would go on being ticked by a tickable
    // that the caller owns.
    EXPECT_EQ(request.TimeModifier->Count(), 0u);
}

// With an empty pool and looping requests, each of the 501 plays needs a new player and none comes
// back. The 502nd play is the first to be refused.
TEST(AudioController, BeyondTheCapAPlayIsRefusedAndTheWarningIsLoggedOnce) {
    Rig rig(0);
    auto request = rig.Request(1.0f);
    request.IsLoop = true;
    std::vector<PlaybackHandle> handles;
    for (int i = 0; i < 501; ++i) handles.push_back(rig.controller->PlaySoundFX(request));
    ASSERT_EQ(rig.factory->Amount(), 501u);
    // Capturing starts after the pool is full, so the single message must come from the two
    // refused plays.
    Platform::LogCapture log;

    const auto refused = rig.controller->PlaySoundFX(request);
    const auto again = rig.controller->PlaySoundFX(request);

    EXPECT_FALSE(refused.IsPlaying());
    EXPECT_FALSE(again.IsPlaying());
    // A refused play still yields a handle, and disposing it must be harmless: the player count is
    // unchanged.
    refused.Dispose();
    EXPECT_EQ(rig.factory->Amount(), 501u);
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              std::vector<std::string>{
                  "Too many audio sources in pool. Stopped playing every sound as going above "
                  "this size may severly affect performance. Consider spawning less SFX."});
    handles.front().Dispose();  // one player idle again: the next play goes through
    EXPECT_TRUE(rig.controller->PlaySoundFX(request).IsPlaying());
}

TEST(AudioController, APlayWithWarmPoolsAllocatesNothing) {
    Rig rig(4);
    // Built once, outside the measured loop, because generating a clip allocates.
    const auto request = rig.Request(0.05f);
    for (int i = 0; i < 4; ++i) (void)rig.controller->PlaySoundFX(request);
    rig.ticks->Tick(0.1f);
    ASSERT_EQ(rig.controller->IdlePlaybackCount(), 4u);

    const auto before = Testing::AllocationCount();
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 4; ++i) (void)rig.controller->PlaySoundFX(request);
        rig.ticks->Tick(0.1f);
    }
    EXPECT_EQ(Testing::AllocationCount(), before);
}

// Twenty players over five batches is four at a time: the first batch comes inside Initialize and
// one more with each engine step. The fifth step adds nothing, which shows that warming stops at
// the requested size.
TEST(AudioPlayerFactory, WarmsItsPoolUpOverFiveFrames) {
    Platform::Engine::Engine engine;
    auto audio = std::make_shared<AudioSystem>();
    AudioPlayerFactory factory([audio] { return audio->CreateSource(); }, 20);
    std::vector<std::size_t> pooled;
    engine.Step(1.0f / 60.0f);

    factory.Initialize();
    pooled.push_back(factory.PooledCount());
    for (int i = 0; i < 5; ++i) {
        engine.Step(1.0f / 60.0f);
        pooled.push_back(factory.PooledCount());
    }

    EXPECT_EQ(pooled, (std::vector<std::size_t>{4, 8, 12, 16, 20, 20}));
    EXPECT_EQ(factory.Amount(), 20u);
    factory.Dispose();
    EXPECT_EQ(factory.Amount(), 0u);
    EXPECT_FALSE(factory.HasPooledInstances());
}

}  // namespace
}  // namespace Qor::Audio
