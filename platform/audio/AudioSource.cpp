/*
 * Models playback of one clip as a small state machine and reports changes to an optional backend.
 * Setters and transport calls update their fields before they notify, so a backend reading the
 * source sees the new state. Step reports only a natural end; ordinary progress and loop wraps are
 * silent. A playing source has a clip, because Play refuses to start without one and SetClip stops
 * the source before swapping.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/IAudioBackend.h"
#include "platform/core/Exceptions.h"

namespace Qor::Platform::Audio {

AudioSource::AudioSource(std::shared_ptr<IAudioBackend> backend, std::uint64_t id)
    : backend(std::move(backend)), id(id) {}

AudioSource::~AudioSource() {
    if (backend) backend->OnSourceDestroyed(id);
}

void AudioSource::Notify(AudioSourceChange change) const {
    if (backend) backend->OnSourceChanged(*this, change);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    // The stop is reported while the old clip is still set; the new clip follows as a separate
    // Settings change.
    if (state != State::Stopped) {
        state = State::Stopped;
        time = 0.0;
        Notify(AudioSourceChange::Stopped);
    }
    clip = std::move(value);
    time = 0.0;
    Notify(AudioSourceChange::Settings);
}

void AudioSource::SetVolume(float value) {
    // Checked before clamping, because std::clamp would pass NaN through.
    if (!std::isfinite(value)) throw ArgumentOutOfRangeException("volume");
    volume = std::clamp(value, 0.0f, 1.0f);
    Notify(AudioSourceChange::Settings);
}

void AudioSource::SetPitch(float value) {
    if (!std::isfinite(value)) throw ArgumentOutOfRangeException("pitch");
    pitch = std::clamp(value, 0.0f, 3.0f);
    Notify(AudioSourceChange::Settings);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    Notify(AudioSourceChange::Settings);
}

void AudioSource::SetOutputGroup(std::shared_ptr<const AudioMixerGroup> group) {
    outputGroup = std::move(group);
    Notify(AudioSourceChange::Settings);
}

void AudioSource::SetPosition(const Vector3& value) {
    position = value;
    Notify(AudioSourceChange::Settings);
}

void AudioSource::Play() {
    if (!clip) return;
    state = State::Playing;
    time = 0.0;
    Notify(AudioSourceChange::Played);
}

void AudioSource::Pause() {
    if (state != State::Playing) return;
    state = State::Paused;
    Notify(AudioSourceChange::Paused);
}

void AudioSource::Resume() {
    if (state != State::Paused) return;
    state = State::Playing;
    Notify(AudioSourceChange::Resumed);
}

void AudioSource::Stop() {
    if (state == State::Stopped) return;
    state = State::Stopped;
    time = 0.0;
    Notify(AudioSourceChange::Stopped);
}

void AudioSource::SetTime(float seconds) {
    const double length = clip ? clip->Length() : 0.0;
    // Infinities clamp to an end of the clip, but NaN has to be caught first. The state is left
    // alone, so a playing source moved to its end finishes or wraps on its next step with a
    // positive delta.
    time = std::isnan(seconds) ? 0.0 : std::clamp(static_cast<double>(seconds), 0.0, length);
    Notify(AudioSourceChange::Settings);
}

float AudioSource::EffectiveVolume() const {
    return outputGroup ? volume * outputGroup->EffectiveVolume() : volume;
}

void AudioSource::Step(float deltaTime) {
    // The negated comparison also turns away a NaN delta, which would otherwise spoil the
    // position.
    if (state != State::Playing || !(deltaTime > 0.0f)) return;
    const double length = clip->Length();
    time += static_cast<double>(deltaTime) * pitch;
    // Within a microsecond of the end counts as the end: frame deltas do not add up exactly.
    if (time + 1e-6 < length) return;
    // A zero length must not reach fmod, which would return NaN.
    if (loop && length > 0.0) {
        // The remainder covers a step that spans several loops: position 0.6 in a 0.25 s clip
        // becomes 0.1. One that lands within the end tolerance restarts at 0.
        time = std::fmod(time, length);
        if (time + 1e-6 >= length) time = 0.0;
        return;
    }
    state = State::Stopped;
    time = 0.0;
    Notify(AudioSourceChange::Ended);
}

}  // namespace Qor::Platform::Audio
