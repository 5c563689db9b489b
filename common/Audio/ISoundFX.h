#pragma once
#include <memory>

#include "common/Audio/PlaybackHandle.h"
#include "common/Initalizables/Object.h"
#include "platform/core/Vector3.h"

namespace Qor::Platform::Audio {
class AudioClip;
class AudioMixerGroup;
}  // namespace Qor::Platform::Audio

namespace Qor::Ticks {
class CompositeTickable;
}

namespace Qor::Audio {

// A named sound effect: each play picks one of its variants and plays it.
class ISoundFX : public virtual Object {
public:
    // One play request: the values of the variant chosen for that play.
    struct OnPlaySFXData {
        std::shared_ptr<const Platform::Audio::AudioClip> Clip;
        float Volume = 1.0f;
        float Pitch = 1.0f;
        // The mixer group the sound sends to; null plays it straight to the output.
        std::shared_ptr<const Platform::Audio::AudioMixerGroup> Channel;
        Platform::Vector3 Position{};
        float FadeOutDuration = 0.0f;
        bool IsLoop = false;
        // When present, the playback follows this tick set's time instead of the frame's.
        std::shared_ptr<Ticks::CompositeTickable> TimeModifier;
    };

    // Play() is Play at the origin. Both give the playback's handle, empty when nothing plays.
    virtual PlaybackHandle Play() = 0;
    virtual PlaybackHandle Play(const Platform::Vector3& position) = 0;

protected:
    ISoundFX() = default;
};

}  // namespace Qor::Audio
