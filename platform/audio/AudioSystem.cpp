/*
 * Hands out sources that share one backend and steps those still alive. Sources are held weakly,
 * so their users decide how long each one lives.
 */
#include "platform/audio/AudioSystem.h"

namespace Qor::Platform::Audio {

AudioSystem::AudioSystem(std::shared_ptr<IAudioBackend> backend)
    : backend(backend), mixer(AudioMixer::CreateDefault(std::move(backend))) {}

std::shared_ptr<AudioSource> AudioSystem::CreateSource() {
    auto source = std::make_shared<AudioSource>(backend, ++nextSourceId);
    sources.push_back(source);
    return source;
}

std::vector<std::shared_ptr<AudioSource>> AudioSystem::Sources() const {
    std::vector<std::shared_ptr<AudioSource>> live;
    live.reserve(sources.size());
    for (const auto& weak : sources)
        if (auto source = weak.lock()) live.push_back(std::move(source));
    return live;
}

void AudioSystem::Step(float deltaTime) {
    std::erase_if(sources, [](const std::weak_ptr<AudioSource>& weak) { return weak.expired(); });
    // Strong references in a separate list keep the loop valid even if a backend callback creates
    // or releases sources.
    const auto live = Sources();
    for (const auto& source : live) source->Step(deltaTime);
}

}  // namespace Qor::Platform::Audio
