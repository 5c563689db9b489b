/*
 * Covers the step before the controller: how a sound turns its configured variants into a playback
 * request, and how an asset starts and stops such a sound. Most tests put a recording controller
 * and a scripted random source around the sound, so each draw is chosen in advance and the
 * resulting request can be read back. The engine supplies game time for the repeat gate. The last
 * test uses the real controller, because stopping needs actual playbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Audio/AudioController.h"
#include "common/Audio/AudioPlayerFactory.h"
#include "common/Audio/SoundFX.h"
#include "common/Audio/SoundFXReactiveAsset.h"
#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/CompositeTickableReactiveAsset.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/services/ScriptedRandom.h"

namespace Qor::Audio {
namespace {

using Platform::Audio::AudioClip;
using Platform::Services::ScriptedRandom;

// Records every request instead of playing it.
class RecordingAudioController final : public IAudioController {
public:
    // Both volumes share one property; these tests do not depend on telling them apart.
    Platform::Rx::IReadOnlyReactiveProperty<float>& GameSFXVolume() const override {
        return volume;
    }
    Platform::Rx::IReadOnlyReactiveProperty<float>& MusicSFXVolume() const override {
        return volume;
    }
    void SetGameSFXVolume(float) override {}
    void SetMusicSFXVolume(float) override {}
    PlaybackHandle PlaySoundFX(const ISoundFX::OnPlaySFXData& data) override {
        requests.push_back(data);
        // Nothing is played, so the caller gets a default handle tied to no playback.
        return {};
    }
    std::vector<ISoundFX::OnPlaySFXData> requests;
    // Mutable because the const getters above hand out a non-const reference to it.
    mutable Platform::Rx::ReactiveProperty<float> volume{1.0f};
};

// The name lets a test tell from the request which clip was drawn.
std::shared_ptr<const AudioClip> Clip(const char* name, float seconds = 0.2f) {
    Platform::Audio::ToneSettings tone;
    tone.lengthSeconds = seconds;
    tone.sampleRate = 1000;
    return AudioClip::Generate(name, tone);
}

struct SoundRig {
    // Runs a first frame without adding time, so a sound's first play happens at game time 0.
    SoundRig() { engine.Step(0.0f); }
    std::shared_ptr<SoundFX> Make(std::vector<SoundFXConfig> configs) {
        return std::make_shared<SoundFX>(std::move(configs), controller, random, engine.Handle());
    }
    Platform::Engine::Engine engine;
    std::shared_ptr<RecordingAudioController> controller =
        std::make_shared<RecordingAudioController>();
    std::shared_ptr<ScriptedRandom> random = std::make_shared<ScriptedRandom>();
};

// The answers are used in order: variant 1 picks loud, clip 1 picks "c" from its two clips, then
// volume 0.75 and pitch 1.1. Integers answer the index draws and floats the range draws, so a
// changed draw order in the sound means changing this script as well.
TEST(SoundFX, APlayDrawsVariantClipVolumeAndPitchAndFillsTheRequest) {
    SoundRig rig;
    const auto group = std::make_shared<Platform::Audio::AudioSystem>()->Mixer().FindGroup("SFX");
    const auto modifier = ReactiveAssets::LoadAsset<Ticks::CompositeTickableReactiveAsset>("m");
    modifier->SetValue(std::make_shared<Ticks::CompositeTickable>());
    SoundFXConfig quiet;
    quiet.Clips = {Clip("a")};
    SoundFXConfig loud;
    loud.Channel = group;
    loud.Clips = {Clip("b"), Clip("c")};
    loud.MinVolume = 0.5f;
    loud.MinPitch = 0.8f;
    loud.MaxPitch = 1.2f;
    loud.FadeOutDuration = 0.3f;
    loud.IsLoop = true;
    loud.TimeModifier = modifier;
    auto sound = rig.Make({quiet, loud});
    rig.random->Enqueue(1).Enqueue(1).Enqueue(0.75f).Enqueue(1.1f);

    (void)sound->Play({1.0f, 2.0f, 3.0f});

    ASSERT_EQ(rig.controller->requests.size(), 1u);
    const auto& r = rig.controller->requests[0];
    EXPECT_EQ(r.Clip->Name(), "c");
    EXPECT_EQ(r.Volume, 0.75f);
    EXPECT_EQ(r.Pitch, 1.1f);
    EXPECT_EQ(r.Channel, group);
    EXPECT_EQ(r.Position, (Platform::Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(r.FadeOutDuration, 0.3f);
    EXPECT_TRUE(r.IsLoop);
    EXPECT_EQ(r.TimeModifier, modifier->Value());
    // No answer left over means that the play made all four draws.
    EXPECT_EQ(rig.random->Remaining(), 0u);
}

// Plays 0.1 seconds apart meet a gate of 0.2. The one at 0 passes although no time has gone by,
// 0.1 is refused, and 0.2 passes because it is measured from 0. Counting from the refused play at
// 0.1 would wrongly block it.
TEST(SoundFX, TheMinimumTimeGatesRepeatsButNeverTheFirstPlay) {
    SoundRig rig;
    SoundFXConfig config;
    config.Clips = {Clip("a")};
    config.MinTimeBetweenPlays = 0.2f;
    auto sound = rig.Make({config});
    // Game time 0, 0.1, ..., 0.5: the gate counts from the last play that passed, and a refused
    // play draws only its variant.
    const std::vector<bool> passes{true, false, true, false, true, false};
    for (const bool pass : passes) {
        rig.random->Enqueue(0);
        if (pass) rig.random->Enqueue(0).Enqueue(1.0f).Enqueue(1.0f);
        (void)sound->Play();
        // Checked in each round, so a draw skipped by one play cannot be hidden by a later one.
        EXPECT_EQ(rig.random->Remaining(), 0u);
        rig.engine.Step(0.1f);
    }
    EXPECT_EQ(rig.controller->requests.size(), 3u);
}

// With no variant to choose, the play ends early with a handle that is not playing, and the
// controller receives no request.
TEST(SoundFX, WithoutVariantsAPlayDoesNothing) {
    SoundRig rig;
    auto sound = rig.Make({});
    EXPECT_FALSE(sound->Play().IsPlaying());
    EXPECT_TRUE(rig.controller->requests.empty());
}

TEST(SoundFXReactiveAsset, StopEndsTheLatestPlaybackOfTheBoundSound) {
    Platform::Engine::Engine engine;
    engine.Step(0.0f);
    auto audio = std::make_shared<Platform::Audio::AudioSystem>();
    auto ticks = std::make_shared<Ticks::CompositeTickable>();
    auto factory =
        std::make_shared<AudioPlayerFactory>([audio] { return audio->CreateSource(); }, 2);
    auto controller = std::make_shared<AudioController>(audio, factory, ticks, nullptr);
    // The asset is only a holder here: it needs its configs first, then a sound built from them
    // and set as its value, before Play and Stop have something to act on. The eight scripted
    // answers cover two plays, each drawing variant, clip, volume and pitch.
    auto asset = ReactiveAssets::LoadAsset<SoundFXReactiveAsset>("music");
    SoundFXConfig config;
    config.Clips = {Clip("loop", 1.0f)};
    // Looping, together with the absence of ticks, leaves Stop as the one thing that can end a
    // playback in this test.
    config.IsLoop = true;
    asset->SetConfigs({config});
    asset->SetValue(asset->ToSoundFX(
        controller,
        std::make_shared<ScriptedRandom>(
            std::initializer_list<ScriptedRandom::Answer>{0, 0, 1.0f, 1.0f, 0, 0, 1.0f, 1.0f}),
        engine.Handle()));

    asset->Play();
    asset->Play();
    ASSERT_EQ(controller->RunningPlaybackCount(), 2u);
    // The asset follows the most recent play, so the second source falls silent and the first
    // keeps looping.
    asset->Stop();

    EXPECT_EQ(controller->RunningPlaybackCount(), 1u);
    const auto sources = audio->Sources();
    EXPECT_TRUE(sources[0]->IsPlaying());
    EXPECT_FALSE(sources[1]->IsPlaying());
    asset->Stop();  // the latest has ended: the first one plays on
    EXPECT_TRUE(sources[0]->IsPlaying());
}

}  // namespace
}  // namespace Qor::Audio
