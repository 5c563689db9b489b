/*
 * Builds the sound from the stored variants, and plays the bound one while remembering a single
 * handle for Stop.
 */
#include "common/Audio/SoundFXReactiveAsset.h"

#include "common/Audio/SoundFX.h"

namespace Qor::Audio {

std::shared_ptr<ISoundFX> SoundFXReactiveAsset::ToSoundFX(
    std::shared_ptr<IAudioController> audioController,
    std::shared_ptr<Platform::Services::IRandom> random,
    std::shared_ptr<Platform::Engine::IFrameSource> frames) const {
    return std::make_shared<SoundFX>(configs, std::move(audioController), std::move(random),
                                     std::move(frames));
}

void SoundFXReactiveAsset::Play() { Play(Platform::Vector3{0.0f, 0.0f, 0.0f}); }

void SoundFXReactiveAsset::Play(const Platform::Vector3& position) {
    if (!HasValue() || !Value()) return;
    auto handle = Value()->Play(position);
    // A refused play gives an empty handle; storing it would lose a loop that is still running,
    // and Stop could no longer end it.
    if (handle.IsPlaying()) latest = handle;
}

void SoundFXReactiveAsset::Stop() {
    latest.Dispose();
    latest = {};
}

}  // namespace Qor::Audio
