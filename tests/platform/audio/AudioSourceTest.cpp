/*
 * Checks generated clips, the sources that play them and the system that steps those sources. A
 * source keeps its own play time and advances it in Step; the recording backend only notes changes
 * of state as lines with the source id and clip name. Callers own the sources they create, and the
 * system forgets those that are dropped. Configuration changes reach listeners through a callback
 * list that may be changed while it is being raised.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Audio {
namespace {

using Lines = std::vector<std::string>;

// Gives a clip for playback tests, where only its length and name matter; the name shows up in the
// backend's lines. The low sample rate keeps the buffers small.
std::shared_ptr<const AudioClip> Tone(float seconds, const char* name = "coin") {
    ToneSettings settings;
    settings.lengthSeconds = seconds;
    settings.sampleRate = 8000;
    return AudioClip::Generate(name, settings);
}

TEST(AudioClip, GeneratesTheLengthAndShapeAsked) {
    ToneSettings settings;
    settings.waveform = Waveform::Square;
    settings.frequency = 1000.0f;
    settings.lengthSeconds = 0.25f;
    settings.sampleRate = 8000;
    settings.amplitude = 0.5f;
    // The fields are attack, decay, sustain level and release. No ramps and full sustain leave the
    // wave unshaped, so the samples sit at exactly plus or minus the amplitude.
    settings.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    const auto clip = AudioClip::Generate("beep", settings);
    // 8000 samples a second for 0.25 s.
    EXPECT_EQ(clip->SampleCount(), 2000);
    EXPECT_EQ(clip->Length(), 0.25f);
    // 8 samples a period: 4 high, 4 low.
    EXPECT_EQ(std::vector<float>(clip->Samples().begin(), clip->Samples().begin() + 8),
              (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, -0.5f, -0.5f}));
}

TEST(AudioClip, TheEnvelopeFadesInAndOut) {
    ToneSettings settings;
    settings.waveform = Waveform::Square;
    settings.sampleRate = 1000;
    settings.lengthSeconds = 1.0f;
    settings.frequency = 1.0f;  // high for the first half second
    settings.amplitude = 1.0f;
    // At 1000 samples a second an index is a millisecond: attack to 100, decay to 200, sustain at
    // 0.5 to 800, then release.
    settings.envelope = Envelope{0.1f, 0.1f, 0.5f, 0.2f};
    const auto clip = AudioClip::Generate("swell", settings);
    const auto& s = clip->Samples();
    EXPECT_EQ(s[0], 0.0f);
    EXPECT_FLOAT_EQ(s[50], 0.5f);     // half-way up the attack
    EXPECT_FLOAT_EQ(s[150], 0.75f);   // half-way down the decay
    EXPECT_FLOAT_EQ(s[400], 0.5f);    // sustained
    // The square wave is low in its second half, so the sign flips: -1 * 0.5 sustain * 0.5 of the
    // release left.
    EXPECT_FLOAT_EQ(s[900], -0.25f);  // half-way through the release
    // One of 200 release samples remains, so the level is 0.5 / 200 = 0.0025 and not quite zero.
    EXPECT_NEAR(s[999], 0.0f, 0.003f);
}

// Noise comes from the seed in the settings alone, so clips can be compared sample by sample. The
// amplitude is left at its default.
TEST(AudioClip, NoiseIsTheSameForTheSameSeed) {
    ToneSettings settings;
    settings.waveform = Waveform::Noise;
    settings.sampleRate = 1000;
    const auto a = AudioClip::Generate("hit", settings);
    const auto b = AudioClip::Generate("hit", settings);
    settings.seed = 2;
    const auto c = AudioClip::Generate("hit", settings);
    EXPECT_EQ(a->Samples(), b->Samples());
    EXPECT_NE(a->Samples(), c->Samples());
    for (const float sample : a->Samples()) EXPECT_LE(std::fabs(sample), 0.5f);
}

TEST(AudioClip, RefusesBadSettings) {
    // Applies one change to otherwise default settings and returns the parameter named by the
    // exception. An exception of another type is not caught and fails the test.
    const auto refused = [](auto change) {
        ToneSettings settings;
        change(settings);
        try {
            AudioClip::Generate("x", settings);
        } catch (const ArgumentOutOfRangeException& error) {
            return error.ParamName();
        }
        return std::string("accepted");
    };
    EXPECT_EQ(refused([](ToneSettings& s) { s.lengthSeconds = -1.0f; }), "lengthSeconds");
    EXPECT_EQ(refused([](ToneSettings& s) { s.sampleRate = 0; }), "sampleRate");
    EXPECT_EQ(refused([](ToneSettings& s) { s.frequency = NAN; }), "frequency");
    EXPECT_EQ(refused([](ToneSettings& s) { s.amplitude = 1.5f; }), "amplitude");
    // A bad field inside the envelope is reported under the name of the whole envelope.
    EXPECT_EQ(refused([](ToneSettings& s) { s.envelope.sustainLevel = 2.0f; }), "envelope");
    EXPECT_EQ(refused([](ToneSettings& s) { s.envelope.release = -0.1f; }), "envelope");
    // Without this the refusals above could come from the defaults and not from the changed field.
    EXPECT_EQ(refused([](ToneSettings&) {}), "accepted");
}

TEST(AudioSource, PlaysPausesResumesAndStops) {
    auto backend = std::make_shared<RecordingAudioBackend>();
    AudioSource source(backend, 7);
    source.SetClip(Tone(1.0f));
    source.Play();
    source.Step(0.25f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
    source.Pause();
    // Time must stand still while paused, so that Resume continues from 0.25.
    source.Step(0.25f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
    source.Resume();
    source.Step(0.25f);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.Time(), 0.0f);
    // Neither call has anything to act on after Stop, and neither may reach the backend: the lines
    // end with "stopped".
    source.Resume();  // a stopped source does not resume
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(backend->PlaybackLines(),
              (Lines{"played 7 coin", "paused 7 coin", "resumed 7 coin", "stopped 7 coin"}));
}

TEST(AudioSource, EndsAClipThatDoesNotLoopOnTheFrameItIsOver) {
    auto backend = std::make_shared<RecordingAudioBackend>();
    AudioSource source(backend, 1);
    source.SetClip(Tone(0.25f));
    source.Play();
    int frames = 0;
    while (source.IsPlaying() && frames < 100) {
        source.Step(1.0f / 60.0f);
        ++frames;
    }
    // The steps only add up to about 0.25 s in floats, yet the clip must end on the fifteenth. The
    // source then rewinds and reports "ended", which is distinct from the "stopped" of a call to
    // Stop.
    EXPECT_EQ(frames, 15);
    EXPECT_EQ(source.Time(), 0.0f);
    EXPECT_EQ(backend->PlaybackLines(), (Lines{"played 1 coin", "ended 1 coin"}));
}

TEST(AudioSource, LoopsWrapAndPitchScalesTime) {
    AudioSource source;
    source.SetClip(Tone(0.5f));
    source.SetLoop(true);
    source.SetPitch(2.0f);
    source.Play();
    // At pitch 2 the step covers 0.75 s of a 0.5 s clip, which wraps to 0.25.
    source.Step(0.375f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
    // Each step moves 0.25 s, so 1000 of them make 500 whole loops and return to the same place.
    // Wrapping must carry the overshoot over; dropping it would shift the result.
    for (int i = 0; i < 1000; ++i) source.Step(0.125f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.25f);
}

// Finite values outside the range are clamped, but NaN and infinity are refused with an exception.
TEST(AudioSource, SettingsAreClampedOrRefused) {
    AudioSource source;
    source.SetVolume(1.5f);
    EXPECT_EQ(source.Volume(), 1.0f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.Volume(), 0.0f);
    source.SetPitch(9.0f);
    EXPECT_EQ(source.Pitch(), 3.0f);
    EXPECT_THROW_MESSAGE(source.SetVolume(NAN), ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
    EXPECT_THROW(source.SetPitch(INFINITY), ArgumentOutOfRangeException);
    source.Play();  // no clip: nothing to play
    EXPECT_FALSE(source.IsPlaying());
    source.SetClip(Tone(1.0f));
    source.Play();
    source.SetClip(Tone(1.0f, "other"));  // a new clip stops the old
    EXPECT_FALSE(source.IsPlaying());
    // The new clip lasts one second, so the time is held at its end. This works on a stopped
    // source too.
    source.SetTime(5.0f);
    EXPECT_EQ(source.Time(), 1.0f);
}

TEST(AudioSource, IsHeardAtItsVolumeTimesItsGroup) {
    AudioSystem audio;
    auto source = audio.CreateSource();
    source->SetVolume(0.5f);
    // Without an output group the source's own volume is all that counts. Once routed, -6.0206 dB
    // adds a factor of about 0.5, hence 0.25.
    EXPECT_EQ(source->EffectiveVolume(), 0.5f);
    source->SetOutputGroup(audio.Mixer().FindGroup("SFX"));
    audio.Mixer().SetFloat("SFXVolume", -6.0206f);
    EXPECT_NEAR(source->EffectiveVolume(), 0.25f, 1e-6f);
}

TEST(AudioSystem, StepsItsLiveSourcesAndForgetsDroppedOnes) {
    auto backend = std::make_shared<RecordingAudioBackend>();
    AudioSystem audio(backend);
    auto music = audio.CreateSource();
    auto effect = audio.CreateSource();
    EXPECT_EQ(music->Id(), 1u);
    EXPECT_EQ(effect->Id(), 2u);
    music->SetClip(Tone(10.0f, "theme"));
    effect->SetClip(Tone(0.1f, "click"));
    music->Play();
    effect->Play();
    // Longer than the 0.1 s click, which ends within this step, while the ten-second theme plays
    // on.
    audio.Step(0.125f);
    EXPECT_FLOAT_EQ(music->Time(), 0.125f);
    EXPECT_FALSE(effect->IsPlaying());
    // Drops the last pointer to the source, which the system does not keep alive. After the next
    // step it is gone from the list as well.
    effect.reset();
    audio.Step(0.125f);
    EXPECT_EQ(audio.Sources().size(), 1u);
    EXPECT_EQ(backend->PlaybackLines(),
              (Lines{"played 1 theme", "played 2 click", "ended 2 click", "destroyed 2"}));
}

TEST(AudioSystem, RaisesTheConfigurationChangeToItsListeners) {
    AudioSystem audio;
    std::vector<std::string> log;
    // Declared before the first listener because that one captures it by reference, and assigned
    // only afterwards. It has to hold its subscription before the raise.
    CallbackSubscription second;
    auto first = audio.OnConfigurationChanged([&](bool device) {
        log.push_back(device ? "first: device" : "first: settings");
        second.Dispose();  // disposed during the raise: skipped
        // The new listener is not called in the raise that added it. Its returned subscription is
        // thrown away, yet the listener stays registered, so only Dispose removes one.
        audio.OnConfigurationChanged([&](bool) { log.push_back("added during raise"); });
    });
    second = audio.OnConfigurationChanged([&](bool) { log.push_back("second"); });
    audio.RaiseConfigurationChanged(true);
    EXPECT_EQ(log, (std::vector<std::string>{"first: device"}));
    first.Dispose();
    // Disposing twice has no further effect. The second raise reaches just the listener added
    // during the first.
    first.Dispose();
    log.clear();
    audio.RaiseConfigurationChanged(false);
    EXPECT_EQ(log, (std::vector<std::string>{"added during raise"}));
}

// The list is destroyed at the end of the inner block while the subscription lives on. Dispose
// must notice this and not touch the list.
TEST(CallbackSubscription, CanBeDisposedAfterItsListIsGone) {
    CallbackSubscription subscription;
    {
        CallbackList<int> list;
        subscription = list.Add([](int) {});
        EXPECT_EQ(list.Count(), 1u);
    }
    subscription.Dispose();
}

}  // namespace
}  // namespace Qor::Platform::Audio
