#pragma once
#include <memory>
#include <vector>

#include "common/Audio/ISoundFX.h"
#include "common/Audio/SoundFXConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}
namespace Qor::Platform::Services {
class IRandom;
}

namespace Qor::Audio {

class IAudioController;

// The holder asset of one sound effect, with the variants it is made from.
//
// Play and Play(position) play the bound sound and keep the handle of the latest play that
// started; Stop ends that playback (with its fade-out) and does nothing when it has already
// ended or nothing was played. Without a bound sound, Play and Stop do nothing.
class SoundFXReactiveAsset final : public ReactiveAssets::ReactiveAsset<std::shared_ptr<ISoundFX>> {
public:
    using ReactiveAsset::ReactiveAsset;

    std::vector<SoundFXConfig>& Configs() noexcept { return configs; }
    const std::vector<SoundFXConfig>& Configs() const noexcept { return configs; }
    void SetConfigs(std::vector<SoundFXConfig> value) { configs = std::move(value); }

    // A new SoundFX over the asset's variants.
    std::shared_ptr<ISoundFX> ToSoundFX(
        std::shared_ptr<IAudioController> audioController,
        std::shared_ptr<Platform::Services::IRandom> random,
        std::shared_ptr<Platform::Engine::IFrameSource> frames) const;

    void Play();
    void Play(const Platform::Vector3& position);
    void Stop();

private:
    std::vector<SoundFXConfig> configs;
    PlaybackHandle latest;
};

}  // namespace Qor::Audio
