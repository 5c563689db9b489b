#pragma once
#include "common/Audio/ISoundFX.h"
#include "common/Audio/PlaybackHandle.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Audio {

// The player volumes and the playing of sound effects. Volumes are linear, 0..1: a set value
// outside that range is clamped into it (NaN counts as 0), stored as a preference, applied to
// the mixer parameter of the same name in decibels and published, in that order.
class IAudioController : public virtual Object {
public:
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& GameSFXVolume() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& MusicSFXVolume() const = 0;
    virtual void SetGameSFXVolume(float volume) = 0;
    virtual void SetMusicSFXVolume(float volume) = 0;
    // Plays one request; the handle ends it. An empty handle when nothing could play.
    virtual PlaybackHandle PlaySoundFX(const ISoundFX::OnPlaySFXData& data) = 0;

protected:
    IAudioController() = default;
};

}  // namespace Qor::Audio
