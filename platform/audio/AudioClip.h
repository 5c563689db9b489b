#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Qor::Platform::Audio {

enum class Waveform { Sine, Square, Triangle, Noise };

// The loudness shape of a generated sound, in seconds: it rises from 0 to full over `attack`,
// falls to `sustainLevel` (0..1) over `decay`, holds, and fades to 0 over the last `release`
// seconds of the clip. When attack + decay + release exceed the clip, the release still ends
// the clip at 0 and the earlier phases are cut where the release begins.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.0f;
    float sustainLevel = 1.0f;
    float release = 0.01f;
};

// What to generate. The frequency glides linearly from `frequency` to `endFrequency` over the
// clip (equal values, the default when endFrequency is 0, give a steady tone). Noise ignores the
// frequency and draws from a deterministic generator seeded with `seed`, so the same settings
// always give the same samples.
struct ToneSettings {
    Waveform waveform = Waveform::Sine;
    float frequency = 440.0f;
    float endFrequency = 0.0f;
    float lengthSeconds = 0.25f;
    int sampleRate = 44100;
    float amplitude = 0.5f;
    Envelope envelope{};
    std::uint32_t seed = 1;
};

// A sound as mono float samples in [-1, 1] at a sample rate. Clips are immutable once made and
// shared between the sources that play them (std::shared_ptr<const AudioClip>).
class AudioClip {
public:
    // Takes the samples as they are. A sample rate below 1 is an ArgumentOutOfRangeException
    // "sampleRate".
    AudioClip(std::string name, std::vector<float> samples, int sampleRate);

    // Generates a clip of round(lengthSeconds x sampleRate) samples. Invalid settings are an
    // ArgumentOutOfRangeException naming the setting: "lengthSeconds" (negative or not finite),
    // "sampleRate" (below 1), "frequency" / "endFrequency" (negative or not finite),
    // "amplitude" (outside 0..1), "envelope" (a negative or non-finite time, or a sustain level
    // outside 0..1).
    static std::shared_ptr<const AudioClip> Generate(std::string name,
                                                     const ToneSettings& settings);

    const std::string& Name() const { return name; }
    const std::vector<float>& Samples() const { return samples; }
    int SampleRate() const { return sampleRate; }
    int SampleCount() const { return static_cast<int>(samples.size()); }
    // Samples / sample rate, in seconds.
    float Length() const {
        return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
    }

private:
    std::string name;
    std::vector<float> samples;
    int sampleRate;
};

}  // namespace Qor::Platform::Audio
