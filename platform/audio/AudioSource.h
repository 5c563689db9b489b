#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSourceChange.h"
#include "platform/core/Vector3.h"

namespace Qor::Platform::Audio {

class IAudioBackend;

// A player of one clip at a time, simulated headless: Step advances its playback position, and a
// clip that does not loop ends by itself when the position reaches its length. Every state change
// is reported to the backend (when there is one), which plays the sound on a device.
//
// States: stopped (time 0), playing, paused (playing but held). IsPlaying is true only while
// playing and not paused. Play starts the clip from 0, also when it already plays; Pause and
// Resume act only on a playing source; Stop returns to stopped at time 0.
//
// Time: the position in the clip in seconds; Step(dt) adds dt x pitch (dt in real seconds:
// sounds are not slowed by the game's time scale unless their owner passes scaled time). A
// looping clip wraps around its length; a zero-length clip ends on its first step, looping or
// not. A position within 1e-6 s of the length counts as the end (a 0.25 s clip stepped at
// 1/60 s ends on the 15th step). Positions are counted in double, so long loops do not drift.
//
// Settings: volume is clamped to 0..1 and pitch to 0..3 (0 holds the position; playing
// backwards is not supported); a NaN or infinite volume or pitch is an
// ArgumentOutOfRangeException "volume" / "pitch". Setting a clip stops the source. A source
// without a clip does not start: Play leaves it stopped. Main thread only.
class AudioSource {
public:
    // Sources are made by AudioSystem::CreateSource, which gives each one the system's backend
    // and an id unique within the system. A free-standing source (no backend, id 0) serves tests
    // of code that only needs the model.
    explicit AudioSource(std::shared_ptr<IAudioBackend> backend = nullptr, std::uint64_t id = 0);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // The backend's key for the source.
    std::uint64_t Id() const { return id; }

    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<const AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);
    float Pitch() const { return pitch; }
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    // The mixer group the source sends to; null plays it straight to the output.
    const std::shared_ptr<const AudioMixerGroup>& OutputGroup() const { return outputGroup; }
    void SetOutputGroup(std::shared_ptr<const AudioMixerGroup> group);
    // World position (for backends that place sounds).
    const Vector3& Position() const { return position; }
    void SetPosition(const Vector3& value);

    void Play();
    void Pause();
    void Resume();
    void Stop();

    bool IsPlaying() const { return state == State::Playing; }
    bool IsPaused() const { return state == State::Paused; }
    float Time() const { return static_cast<float>(time); }
    // Moves the position, clamped to [0, clip length] (0 without a clip).
    void SetTime(float seconds);

    // The volume the source is heard at: its own volume times its group's effective volume.
    float EffectiveVolume() const;

    void Step(float deltaTime);

private:
    enum class State { Stopped, Playing, Paused };
    void Notify(AudioSourceChange change) const;

    std::shared_ptr<IAudioBackend> backend;
    std::uint64_t id;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const AudioMixerGroup> outputGroup;
    Vector3 position{};
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    State state = State::Stopped;
    double time = 0.0;
};

}  // namespace Qor::Platform::Audio
