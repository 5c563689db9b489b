#pragma once
#include <cstdint>

#include "platform/audio/AudioSourceChange.h"

namespace Qor::Platform::Audio {

class AudioMixer;
class AudioMixerGroup;
class AudioSource;

// The seam through which a device backend (the desktop's mixer library) plays what the audio
// model says. The model is the truth: it simulates playback positions and ends itself, so the
// game behaves the same with no backend, the recording one or a real device. A backend reads the
// source's state when told of a change and must not call back into the model from these calls.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual void OnSourceChanged(const AudioSource& source, AudioSourceChange change) = 0;
    // The source is gone; whatever the backend keeps for its id can go.
    virtual void OnSourceDestroyed(std::uint64_t sourceId) = 0;
    // `group`'s gain changed; every source in it or under it is heard at a new volume.
    virtual void OnMixerChanged(const AudioMixer& mixer, const AudioMixerGroup& group) = 0;
};

}  // namespace Qor::Platform::Audio
