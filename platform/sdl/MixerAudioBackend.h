#pragma once
#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/IAudioBackend.h"

namespace Qor::Platform::Sdl {

// Plays the audio model's sources through SDL_mixer. The model stays the truth (positions,
// ends, volumes); this follows its changes: Played starts the clip from its beginning on a free
// channel (looping when the source loops), Paused, Resumed and Stopped/Ended act on that
// channel, Settings and mixer changes set the channel's volume to the source's effective volume.
// Pitch is applied when a clip starts, by resampling (a pitch change takes effect at the next
// Play); a pitch of 0 plays nothing. Converted clips are kept per clip and pitch for reuse.
//
// Open() starts the device (SDL's audio subsystem included); when there is no device it returns
// null and logs a warning, and the game runs silent. The device closes with the object.
// Main thread only.
class MixerAudioBackend final : public Audio::IAudioBackend {
public:
    static std::shared_ptr<MixerAudioBackend> Open(int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    void OnSourceChanged(const Audio::AudioSource& source,
                         Audio::AudioSourceChange change) override;
    void OnSourceDestroyed(std::uint64_t sourceId) override;
    void OnMixerChanged(const Audio::AudioMixer& mixer,
                        const Audio::AudioMixerGroup& group) override;

    // The channel a source plays on, or -1 (for tests and the overlay).
    int ChannelOf(std::uint64_t sourceId) const;
    int DeviceFrequency() const { return frequency; }

private:
    MixerAudioBackend(int frequency, Uint16 format, int deviceChannels, int mixChannels);

    struct Converted {
        std::shared_ptr<const Audio::AudioClip> clip;  // keeps the key's address taken
        std::vector<Uint8> bytes;
        Mix_Chunk* chunk = nullptr;
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<const Audio::AudioClip>& clip, float pitch);
    void Halt(std::uint64_t sourceId);

    int frequency;
    Uint16 format;
    int deviceChannels;
    std::map<std::pair<const Audio::AudioClip*, int>, Converted> chunks;
    std::unordered_map<std::uint64_t, int> channelOf;  // source id -> channel
    std::vector<std::uint64_t> ownerOf;                // channel -> source id (0: none)
    std::unordered_map<std::uint64_t, const Audio::AudioSource*> playing;
};

}  // namespace Qor::Platform::Sdl
