/*
 * Turns a play call into one filled request for the audio controller. A variant is drawn first and
 * its repeat gate is checked against the frame source's time; then clip, volume and pitch are
 * drawn into the shared request record, whose fields are all rewritten before it is sent.
 */
#include "common/Audio/SoundFX.h"

#include <utility>

#include "common/Ticks/CompositeTickable.h"
#include "common/Ticks/CompositeTickableReactiveAsset.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/IFrameSource.h"
#include "platform/services/IRandom.h"

namespace Qor::Audio {

SoundFX::SoundFX(std::vector<SoundFXConfig> configs,
                 std::shared_ptr<IAudioController> audioController,
                 std::shared_ptr<Platform::Services::IRandom> random,
                 std::shared_ptr<Platform::Engine::IFrameSource> frameSource)
    : configs(std::move(configs)),
      audioController(std::move(audioController)),
      random(std::move(random)),
      frameSource(std::move(frameSource)) {
    // The members are tested through this->, since the parameters of the same names have been
    // moved from.
    if (!this->audioController) throw Platform::ArgumentNullException("audioController");
    if (!this->random) throw Platform::ArgumentNullException("random");
    if (!this->frameSource) throw Platform::ArgumentNullException("frameSource");
}

PlaybackHandle SoundFX::Play() { return Play(Platform::Vector3{0.0f, 0.0f, 0.0f}); }

PlaybackHandle SoundFX::Play(const Platform::Vector3& position) {
    if (configs.empty()) return {};
    const int index = random->Range(0, static_cast<int>(configs.size()));
    const SoundFXConfig& config = configs[static_cast<std::size_t>(index)];
    const double now = frameSource->Time();
    // With a minimum of 0.5 and a previous play at 10.0, a play at 10.25 is refused (0.5 > 0.25)
    // and one at 10.5 passes. A refused play has still used up one random draw.
    if (lastPlayTime && static_cast<double>(config.MinTimeBetweenPlays) > now - *lastPlayTime)
        return {};
    lastPlayTime = now;

    if (config.Clips.empty()) {
        // Without the reset, the record would still carry the clip of an earlier play.
        soundFXData.Clip.reset();
    } else {
        const int clip = random->Range(0, static_cast<int>(config.Clips.size()));
        soundFXData.Clip = config.Clips[static_cast<std::size_t>(clip)];
    }
    const float volume = random->Range(config.MinVolume, config.MaxVolume);
    const float pitch = random->Range(config.MinPitch, config.MaxPitch);
    soundFXData.Volume = volume;
    soundFXData.Pitch = pitch;
    soundFXData.Channel = config.Channel;
    soundFXData.Position = position;
    soundFXData.FadeOutDuration = config.FadeOutDuration;
    // Read at each play, so a time modifier bound to its asset later is picked up by the next
    // play.
    soundFXData.TimeModifier = config.TimeModifier && config.TimeModifier->HasValue()
                                   ? config.TimeModifier->Value()
                                   : nullptr;
    soundFXData.IsLoop = config.IsLoop;
    return audioController->PlaySoundFX(soundFXData);
}

}  // namespace Qor::Audio
