#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/CallbackList.h"

namespace Qor::Platform::Audio {

class IAudioBackend;

// The audio model of one engine: the mixer (the default layout, see AudioMixer), the sources it
// made, and the audio-configuration-changed event. Its owner steps it once a frame; every live
// source advances, in creation order. Sources are owned by whoever holds them: a source that is
// no longer held is dropped from the system at the next step. Main thread only.
class AudioSystem {
public:
    // A null backend plays nothing (headless runs); the model behaves the same.
    explicit AudioSystem(std::shared_ptr<IAudioBackend> backend = nullptr);
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& Mixer() { return *mixer; }
    const AudioMixer& Mixer() const { return *mixer; }
    const std::shared_ptr<IAudioBackend>& Backend() const { return backend; }

    // A stopped source with no clip, sending to no group, known to the backend by a new id.
    std::shared_ptr<AudioSource> CreateSource();
    // The sources still held, in creation order.
    std::vector<std::shared_ptr<AudioSource>> Sources() const;

    // Advances every live source by deltaTime seconds (see AudioSource::Step). A source that a
    // stepped source's backend call drops is still stepped this time (sources are held during
    // the step).
    void Step(float deltaTime);

    // The output device or its settings changed (`deviceWasChanged`: another device was chosen).
    // Listeners re-apply what the device may have lost, such as the mixer volumes.
    CallbackSubscription OnConfigurationChanged(
        std::function<void(bool deviceWasChanged)> callback) {
        return configurationChanged.Add(std::move(callback));
    }
    // Called by the backend when the device tells it, and by tests.
    void RaiseConfigurationChanged(bool deviceWasChanged) const {
        configurationChanged.Raise(deviceWasChanged);
    }

private:
    std::shared_ptr<IAudioBackend> backend;
    std::unique_ptr<AudioMixer> mixer;
    std::vector<std::weak_ptr<AudioSource>> sources;
    std::uint64_t nextSourceId = 0;
    CallbackList<bool> configurationChanged;
};

}  // namespace Qor::Platform::Audio
