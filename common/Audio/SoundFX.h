#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "common/Audio/IAudioController.h"
#include "common/Audio/ISoundFX.h"
#include "common/Audio/SoundFXConfig.h"

namespace Qor::Platform::Engine {
class IFrameSource;
}
namespace Qor::Platform::Services {
class IRandom;
}

namespace Qor::Audio {

// A sound effect over its variants. Each play, in this order of random draws: a variant
// (integer range over the variants), a clip of it (integer range over its clips), a volume in
// [MinVolume, MaxVolume] and a pitch in [MinPitch, MaxPitch] (float ranges with both ends).
//
// The repeat gate: a play of a variant whose MinTimeBetweenPlays is greater than the game time
// since the sound's previous play (of any variant) plays nothing and returns an empty handle;
// the first play of a sound is never gated. Only a play that passes the gate counts as the
// previous play. A sound without variants plays nothing.
//
// The one request record is refilled by every play, so a play allocates nothing of its own.
class SoundFX final : public ISoundFX {
public:
    SoundFX(std::vector<SoundFXConfig> configs, std::shared_ptr<IAudioController> audioController,
            std::shared_ptr<Platform::Services::IRandom> random,
            std::shared_ptr<Platform::Engine::IFrameSource> frameSource);

    PlaybackHandle Play() override;
    PlaybackHandle Play(const Platform::Vector3& position) override;

    const std::vector<SoundFXConfig>& Configs() const noexcept { return configs; }

private:
    std::vector<SoundFXConfig> configs;
    std::shared_ptr<IAudioController> audioController;
    std::shared_ptr<Platform::Services::IRandom> random;
    std::shared_ptr<Platform::Engine::IFrameSource> frameSource;
    OnPlaySFXData soundFXData;
    std::optional<double> lastPlayTime;
};

}  // namespace Qor::Audio
