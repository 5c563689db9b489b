/*
 * Opens the sound device, then turns the changes of sources into SDL_mixer calls on the channel
 * that plays them. A Played change converts the clip to the device's format at the source's pitch,
 * or finds an earlier conversion, and starts it; later changes look the channel up by source id.
 * Two tables, source to channel and channel to source, have to agree before a channel is touched,
 * because SDL_mixer gives a finished channel to the next sound.
 */
#include "platform/sdl/MixerAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/AudioSource.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"

namespace Qor::Platform::Sdl {

std::shared_ptr<MixerAudioBackend> MixerAudioBackend::Open(int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(Format("No sound: SDL could not start its audio: {0}", SDL_GetError()));
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(Format("No sound: could not open the audio device: {0}", Mix_GetError()));
        // The destructor does not run on this path, so the subsystem's start is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // Clips are converted to what the device reports, which may differ from what was asked for.
    int frequency = 0;
    Uint16 format = 0;
    int deviceChannels = 0;
    Mix_QuerySpec(&frequency, &format, &deviceChannels);
    return std::shared_ptr<MixerAudioBackend>(
        new MixerAudioBackend(frequency, format, deviceChannels, channels));
}

MixerAudioBackend::MixerAudioBackend(int frequency, Uint16 format, int deviceChannels,
                                     int mixChannels)
    : frequency(frequency), format(format), deviceChannels(deviceChannels) {
    const int allocated = Mix_AllocateChannels(std::max(1, mixChannels));
    // One entry per channel SDL_mixer really allocated; a source id of 0 would be taken for no
    // owner.
    ownerOf.assign(static_cast<std::size_t>(allocated), 0);
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback stops before the chunks go, since the mixer reads their samples. The chunks go
    // before the mixer closes, and the byte buffers they point into last until the map itself is
    // destroyed.
    Mix_HaltChannel(-1);
    for (auto& [key, converted] : chunks) Mix_FreeChunk(converted.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::ChannelOf(std::uint64_t sourceId) const {
    // Mix_Playing also counts a paused channel, which is how Resumed finds it again.
    const auto found = channelOf.find(sourceId);
    if (found == channelOf.end()) return -1;
    // The channel may have finished and been given to another source since.
    return ownerOf[static_cast<std::size_t>(found->second)] == sourceId &&
                   Mix_Playing(found->second)
               ? found->second
               : -1;
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const std::shared_ptr<const Audio::AudioClip>& clip,
                                       float pitch) {
    // Pitch is keyed to a hundredth: 1.0 and 1.004 both give 100 and share whichever conversion
    // came first.
    const int pitchKey = static_cast<int>(std::lround(pitch * 100.0f));
    const auto key = std::make_pair(clip.get(), pitchKey);
    auto found = chunks.find(key);
    if (found != chunks.end()) return found->second.chunk;

    // Naming a higher source rate speeds the clip up: 22050 Hz at pitch 1.5 is declared as 33075
    // Hz, so converting to 44100 Hz yields 1.33 output samples per input sample instead of 2.
    const int sourceRate = std::max(1, static_cast<int>(std::lround(clip->SampleRate() * pitch)));
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_F32SYS, 1, sourceRate, format,
                          static_cast<Uint8>(deviceChannels), frequency) < 0) {
        Log::Warning(Format("Could not convert the clip '{0}': {1}", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    Converted converted;
    converted.clip = clip;
    const std::size_t inputBytes = clip->Samples().size() * sizeof(float);
    // SDL converts in place, so the buffer has to hold the largest intermediate size, input bytes
    // times len_mult.
    converted.bytes.resize(
        std::max<std::size_t>(inputBytes * static_cast<std::size_t>(cvt.len_mult), 4));
    std::memcpy(converted.bytes.data(), clip->Samples().data(), inputBytes);
    cvt.buf = converted.bytes.data();
    cvt.len = static_cast<int>(inputBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Warning(Format("Could not convert the clip '{0}': {1}", clip->Name(), SDL_GetError()));
        return nullptr;
    }
    const std::size_t length = cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : inputBytes;
    converted.bytes.resize(std::max<std::size_t>(length, 4));
    converted.chunk = Mix_QuickLoad_RAW(converted.bytes.data(), static_cast<Uint32>(length));
    if (!converted.chunk) return nullptr;
    // Moving the vector keeps its heap block, so the chunk's pointer into the bytes stays valid
    // inside the map.
    return chunks.emplace(key, std::move(converted)).first->second.chunk;
}

void MixerAudioBackend::Halt(std::uint64_t sourceId) {
    // Going through ChannelOf keeps a stale entry from stopping the sound of the channel's new
    // owner.
    const int channel = ChannelOf(sourceId);
    if (channel >= 0) Mix_HaltChannel(channel);
    channelOf.erase(sourceId);
    playing.erase(sourceId);
}

void MixerAudioBackend::OnSourceChanged(const Audio::AudioSource& source,
                                        Audio::AudioSourceChange change) {
    using Change = Audio::AudioSourceChange;
    const std::uint64_t id = source.Id();
    switch (change) {
        case Change::Played: {
            Halt(id);
            if (!source.Clip() || source.Clip()->SampleCount() == 0 || source.Pitch() <= 0.0f)
                return;
            Mix_Chunk* chunk = ChunkFor(source.Clip(), source.Pitch());
            if (!chunk) return;
            const int channel = Mix_PlayChannel(-1, chunk, source.Loop() ? -1 : 0);
            if (channel < 0) return;  // every channel busy: this sound is dropped
            Mix_Volume(channel,
                       static_cast<int>(std::lround(source.EffectiveVolume() * MIX_MAX_VOLUME)));
            if (static_cast<std::size_t>(channel) >= ownerOf.size())
                ownerOf.resize(static_cast<std::size_t>(channel) + 1, 0);
            ownerOf[static_cast<std::size_t>(channel)] = id;
            channelOf[id] = channel;
            playing[id] = &source;
            return;
        }
        case Change::Paused:
            if (const int channel = ChannelOf(id); channel >= 0) Mix_Pause(channel);
            return;
        case Change::Resumed:
            if (const int channel = ChannelOf(id); channel >= 0) Mix_Resume(channel);
            return;
        case Change::Stopped:
        case Change::Ended:
            Halt(id);
            return;
        case Change::Settings:
            if (const int channel = ChannelOf(id); channel >= 0)
                Mix_Volume(channel, static_cast<int>(
                                        std::lround(source.EffectiveVolume() * MIX_MAX_VOLUME)));
            return;
    }
}

// The raw pointer in playing has to go with the source, because OnMixerChanged reads through it.
void MixerAudioBackend::OnSourceDestroyed(std::uint64_t sourceId) { Halt(sourceId); }

void MixerAudioBackend::OnMixerChanged(const Audio::AudioMixer&, const Audio::AudioMixerGroup&) {
    for (const auto& [id, source] : playing)
        if (const int channel = ChannelOf(id); channel >= 0)
            Mix_Volume(channel,
                       static_cast<int>(std::lround(source->EffectiveVolume() * MIX_MAX_VOLUME)));
}

}  // namespace Qor::Platform::Sdl
