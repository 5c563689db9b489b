/*
 * Synthesises the game's sounds as clips and wraps them in holder assets. Create builds each clip
 * with Tone, Chime or MakeMusicLoop, and Sound stores the clips with their playback ranges in the
 * holder loaded for an id. Tone underlies the other two, which join or mix its sample buffers and
 * so depend on one common sample rate. Create sets no mixer channel; Route fills it in afterwards
 * and needs the holders Create has set.
 */
#include "project/Presentation/Effects/GameSounds.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace Qor::Falvenor::Presentation {

namespace {

using Platform::Audio::AudioClip;
using Platform::Audio::ToneSettings;
using Platform::Audio::Waveform;

constexpr int SampleRate = 22050;

// The pitch runs from `from` to `to`, and equal values hold it steady. The decay scales with the
// length, so a 0.5 s note decays for 0.15 s, while the attack stays at 4 ms.
std::shared_ptr<const AudioClip> Tone(std::string name, Waveform wave, float from, float to,
                                      float seconds, float amplitude, float release) {
    ToneSettings tone;
    tone.waveform = wave;
    tone.frequency = from;
    tone.endFrequency = to;
    tone.lengthSeconds = seconds;
    tone.sampleRate = SampleRate;
    tone.amplitude = amplitude;
    tone.envelope.attack = 0.004f;
    tone.envelope.decay = seconds * 0.3f;
    tone.envelope.sustainLevel = 0.6f;
    tone.envelope.release = release;
    return AudioClip::Generate(std::move(name), tone);
}

// Two tones one after the other, as one clip.
std::shared_ptr<const AudioClip> Chime(std::string name, float first, float second, float seconds) {
    // Each tone gets half the time: the 0.16 s coin is two tones of 0.08 s. The second has the
    // longer release, 0.06 s against 0.02 s.
    const auto a = Tone("a", Waveform::Triangle, first, first, seconds / 2.0f, 0.4f, 0.02f);
    const auto b = Tone("b", Waveform::Triangle, second, second, seconds / 2.0f, 0.4f, 0.06f);
    std::vector<float> samples = a->Samples();
    samples.insert(samples.end(), b->Samples().begin(), b->Samples().end());
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples), SampleRate);
}

std::shared_ptr<Audio::SoundFXReactiveAsset> Sound(
    const char* id, std::vector<std::shared_ptr<const AudioClip>> clips, float minVolume,
    float maxVolume, float minPitch, float maxPitch, float minTimeBetweenPlays, bool loop = false) {
    auto asset = ReactiveAssets::LoadAsset<Audio::SoundFXReactiveAsset>(id);
    Audio::SoundFXConfig config;
    config.Clips = std::move(clips);
    config.MinVolume = minVolume;
    config.MaxVolume = maxVolume;
    config.MinPitch = minPitch;
    config.MaxPitch = maxPitch;
    config.MinTimeBetweenPlays = minTimeBetweenPlays;
    config.IsLoop = loop;
    // Only a loop gets a fade-out, half a second; one-shot sounds get 0.
    config.FadeOutDuration = loop ? 0.5f : 0.0f;
    asset->SetConfigs({std::move(config)});
    return asset;
}

}  // namespace

std::shared_ptr<const AudioClip> GameSounds::MakeMusicLoop() {
    // Four bars of a slow arpeggio (A minor, F, C, G) over a soft bass, 8 seconds in all.
    const float roots[4] = {220.0f, 174.61f, 261.63f, 196.0f};
    const float thirds[4] = {261.63f, 220.0f, 329.63f, 246.94f};
    const float fifths[4] = {329.63f, 261.63f, 392.0f, 293.66f};
    std::vector<float> samples;
    for (int bar = 0; bar < 4; ++bar) {
        // Up the chord and back: bar 0 plays 220, 261.63, 329.63 and 261.63 Hz over a bass one
        // octave below its root, at 110 Hz.
        const float notes[4] = {roots[bar], thirds[bar], fifths[bar], thirds[bar]};
        const auto bass =
            Tone("bass", Waveform::Sine, roots[bar] / 2.0f, roots[bar] / 2.0f, 2.0f, 0.22f, 0.3f);
        std::vector<float> barSamples = bass->Samples();
        for (int beat = 0; beat < 4; ++beat) {
            const auto note =
                Tone("note", Waveform::Triangle, notes[beat], notes[beat], 0.5f, 0.16f, 0.2f);
            // Notes lie end to end over the 2 s bass: a 0.5 s note is about 11025 samples, so beat
            // 2 starts near 22050. The bound on at + i keeps the last note inside the bar should
            // the lengths round differently. The amplitudes sum to 0.22 + 0.16 = 0.38, below full
            // scale.
            const std::size_t at = static_cast<std::size_t>(beat) * note->Samples().size();
            for (std::size_t i = 0; i < note->Samples().size() && at + i < barSamples.size(); ++i)
                barSamples[at + i] += note->Samples()[i];
        }
        samples.insert(samples.end(), barSamples.begin(), barSamples.end());
    }
    return std::make_shared<const AudioClip>("music-loop", std::move(samples), SampleRate);
}

std::shared_ptr<GameSounds> GameSounds::Create() {
    auto sounds = std::make_shared<GameSounds>();
    sounds->hit = Sound(HitId,
                        {Tone("hit", Waveform::Noise, 0, 0, 0.08f, 0.35f, 0.05f),
                         Tone("hit-low", Waveform::Square, 140.0f, 80.0f, 0.08f, 0.2f, 0.04f)},
                        0.5f, 0.7f, 0.9f, 1.1f, 0.05f);
    sounds->kill =
        Sound(KillId, {Tone("kill", Waveform::Square, 320.0f, 90.0f, 0.22f, 0.25f, 0.1f)}, 0.7f,
              0.8f, 0.95f, 1.05f, 0.05f);
    sounds->coin =
        Sound(CoinId, {Chime("coin", 987.77f, 1318.51f, 0.16f)}, 0.5f, 0.6f, 0.98f, 1.04f, 0.04f);
    sounds->chest =
        Sound(ChestId, {Chime("chest", 523.25f, 783.99f, 0.4f)}, 0.8f, 0.8f, 1.0f, 1.0f, 0.1f);
    sounds->levelUp =
        Sound(LevelUpId, {Tone("level-up", Waveform::Triangle, 392.0f, 1046.5f, 0.6f, 0.4f, 0.2f)},
              0.9f, 0.9f, 1.0f, 1.0f, 0.2f);
    sounds->button =
        Sound(ButtonId, {Tone("button", Waveform::Sine, 660.0f, 880.0f, 0.05f, 0.3f, 0.02f)}, 0.6f,
              0.6f, 1.0f, 1.0f, 0.0f);
    sounds->music = Sound(MusicId, {MakeMusicLoop()}, 0.5f, 0.5f, 1.0f, 1.0f, 0.0f, true);
    return sounds;
}

std::vector<std::shared_ptr<Audio::SoundFXReactiveAsset>> GameSounds::All() const {
    return {hit, kill, coin, chest, levelUp, button, music};
}

void GameSounds::Route(const std::shared_ptr<const Platform::Audio::AudioMixerGroup>& sfx,
                       const std::shared_ptr<const Platform::Audio::AudioMixerGroup>& musicGroup) {
    for (const auto& sound : All()) {
        auto& configs = sound->Configs();
        // Holders are compared by pointer, so only the music holder takes musicGroup. The configs
        // change in place; replacing them later through SetConfigs would lose this channel.
        for (auto& config : configs) config.Channel = sound == music ? musicGroup : sfx;
    }
}

}  // namespace Qor::Falvenor::Presentation
