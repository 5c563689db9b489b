/*
 * Builds mono clips, either from samples handed in or synthesised from tone settings. Generate
 * validates the settings first, then makes each sample as the waveform at the current phase,
 * scaled by the amplitude and by the envelope level at that moment. The phase is carried from one
 * sample to the next, so a gliding frequency bends the tone without jumps. Phase and noise state
 * are local to a call, so calls share nothing.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Audio {

namespace {

// The finite test is needed as well as the comparison, because positive infinity would pass `>=
// 0`.
bool IsNonNegative(float value) { return std::isfinite(value) && value >= 0.0f; }

void Check(const ToneSettings& settings) {
    if (!IsNonNegative(settings.lengthSeconds)) throw ArgumentOutOfRangeException("lengthSeconds");
    if (settings.sampleRate < 1) throw ArgumentOutOfRangeException("sampleRate");
    if (!IsNonNegative(settings.frequency)) throw ArgumentOutOfRangeException("frequency");
    if (!IsNonNegative(settings.endFrequency)) throw ArgumentOutOfRangeException("endFrequency");
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(settings.amplitude >= 0.0f && settings.amplitude <= 1.0f))
        throw ArgumentOutOfRangeException("amplitude");
    const Envelope& e = settings.envelope;
    if (!IsNonNegative(e.attack) || !IsNonNegative(e.decay) || !IsNonNegative(e.release) ||
        !(e.sustainLevel >= 0.0f && e.sustainLevel <= 1.0f))
        throw ArgumentOutOfRangeException("envelope");
}

// The envelope's level at `time` seconds into a clip of `length` seconds.
double Level(const Envelope& e, double time, double length) {
    double level;
    // A zero attack or decay makes its own test false, so neither division can be by zero. With
    // attack 0.1, decay 0.2 and sustain 0.5, time 0.2 gives 1 - 0.5 * 0.1 / 0.2 = 0.75.
    if (time < e.attack) {
        level = time / e.attack;
    } else if (time < static_cast<double>(e.attack) + e.decay) {
        level = 1.0 - (1.0 - e.sustainLevel) * (time - e.attack) / e.decay;
    } else {
        level = e.sustainLevel;
    }
    const double untilEnd = length - time;
    // The release multiplies the level reached so far instead of replacing it, so a release that
    // overlaps the attack or decay still fades without a jump.
    if (e.release > 0.0f && untilEnd < e.release) level *= std::max(0.0, untilEnd) / e.release;
    return level;
}

// xorshift32: a small deterministic generator, so generated noise is the same on every run.
class NoiseSource {
public:
    // A xorshift state of zero stays zero for good, so seed 0 is swapped for a fixed non-zero
    // value.
    explicit NoiseSource(std::uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
    // Uniform in [-1, 1).
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name(std::move(name)), samples(std::move(samples)), sampleRate(sampleRate) {
    if (sampleRate < 1) throw ArgumentOutOfRangeException("sampleRate");
}

std::shared_ptr<const AudioClip> AudioClip::Generate(std::string name,
                                                     const ToneSettings& settings) {
    Check(settings);
    const double rate = settings.sampleRate;
    const auto count = static_cast<std::size_t>(std::llround(settings.lengthSeconds * rate));
    // Taken from the rounded count, not the requested length, so the fade and the glide fit the
    // samples really made: 0.26 s at 10 Hz gives 3 samples and a length of 0.3 s.
    const double length = static_cast<double>(count) / rate;
    const double startFrequency = settings.frequency;
    const double endFrequency =
        settings.endFrequency > 0.0f ? settings.endFrequency : startFrequency;
    NoiseSource noise(settings.seed);

    std::vector<float> samples(count);
    double phase = 0.0;  // in cycles, kept in [0, 1)
    for (std::size_t i = 0; i < count; ++i) {
        const double time = static_cast<double>(i) / rate;
        double wave = 0.0;
        switch (settings.waveform) {
            case Waveform::Sine:
                wave = std::sin(2.0 * std::numbers::pi * phase);
                break;
            case Waveform::Square:
                wave = phase < 0.5 ? 1.0 : -1.0;
                break;
            case Waveform::Triangle:
                // Rises from -1 at phase 0 to 1 at phase 0.5, then falls back: phase 0.75 gives 0.
                wave = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
                break;
            case Waveform::Noise:
                wave = noise.Next();
                break;
        }
        samples[i] =
            static_cast<float>(wave * settings.amplitude * Level(settings.envelope, time, length));
        const double progress = length > 0.0 ? time / length : 0.0;
        const double frequency = startFrequency + (endFrequency - startFrequency) * progress;
        phase += frequency / rate;
        // Dropping whole cycles keeps the phase tests above valid, even when the frequency exceeds
        // the sample rate.
        phase -= std::floor(phase);
    }
    return std::make_shared<const AudioClip>(std::move(name), std::move(samples),
                                             settings.sampleRate);
}

}  // namespace Qor::Platform::Audio
