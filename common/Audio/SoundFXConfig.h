#pragma once
#include <memory>
#include <vector>

namespace Qor::Platform::Audio {
class AudioClip;
class AudioMixerGroup;
}  // namespace Qor::Platform::Audio
namespace Qor::Ticks {
class CompositeTickableReactiveAsset;
}

namespace Qor::Audio {

// One variant of a sound effect. A play draws a clip, a volume and a pitch from its ranges.
struct SoundFXConfig {
    std::shared_ptr<const Platform::Audio::AudioMixerGroup> Channel;
    float MaxPitch = 1.0f;
    float MinPitch = 1.0f;
    float MaxVolume = 1.0f;
    float MinVolume = 1.0f;
    float FadeOutDuration = 0.0f;
    bool IsLoop = false;
    std::vector<std::shared_ptr<const Platform::Audio::AudioClip>> Clips;
    // May be null: the playback follows the frame's time.
    std::shared_ptr<Ticks::CompositeTickableReactiveAsset> TimeModifier;
    float MinTimeBetweenPlays = 0.0f;
};

}  // namespace Qor::Audio
