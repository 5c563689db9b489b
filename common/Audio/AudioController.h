#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "common/Audio/AudioPlayerFactory.h"
#include "common/Audio/IAudioController.h"
#include "common/Initalizables/IInitializable.h"
#include "common/Ticks/ITickable.h"
#include "platform/audio/CallbackSubscription.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Platform::Audio {
class AudioSystem;
class AudioSource;
}  // namespace Qor::Platform::Audio
namespace Qor::Platform::Services {
class Preferences;
}
namespace Qor::Ticks {
class CompositeTickable;
}

namespace Qor::Audio {

// The player volumes and the sound-effect playbacks of the game.
//
// Volumes: both read 0 until Initialize, which applies the stored preferences "SFXVolume" and
// "MusicVolume" (default 1) and applies them again whenever the audio configuration changes
// (a new output device); applying a stored volume publishes it and sets the mixer, and writes
// nothing back. A set clamps the volume to 0..1 (NaN is 0), sets the mixer parameter of
// the same name to VolumeToDecibels (never below -144 dB), stores the linear volume (and saves
// the preferences; a failed save is logged and the volume still applies) and publishes it.
//
// Playbacks: PlaySoundFX takes a player from the factory and an idle playback record (records
// are reused), starts the clip and returns the record's handle. While more than MaxAudioSources
// players exist and none is idle, plays are refused with an empty handle and the warning
// "Too many audio sources in pool. ..." is logged once per controller.
//
// Ticking: the controller adds one tickable to the tick set it is given; that tickable ticks
// every running playback once a tick, in the order they started. A playback whose request has a
// time modifier is ticked by the modifier's tick set instead, so each playback follows exactly
// one time. Each tick with frame time dt: a dt of 0 after a positive one pauses the player, a
// positive one after 0 resumes it; the remaining clip time falls by dt, and a playback that does
// not loop ends when it reaches 0. Ending a playback (by time or by its handle) with a fade-out
// lowers its volume linearly to 0 over FadeOutDuration seconds of ticks, the first step at once
// with the latest frame time, then stops the player and returns player and record to their pools.
//
// Allocation: once the factory's pool and the records are warm, a play without a time modifier
// allocates nothing. Main thread only.
class AudioController final : public IAudioController,
                              public IInitializable,
                              public Platform::Rx::IDisposable,
                              public std::enable_shared_from_this<AudioController> {
public:
    static constexpr std::size_t MaxAudioSources = 500;
    static constexpr const char* SFXVolumeKey = "SFXVolume";
    static constexpr const char* MusicVolumeKey = "MusicVolume";

    // `preferences` may be null: nothing is stored and the stored volumes read as 1.
    AudioController(std::shared_ptr<Platform::Audio::AudioSystem> audio,
                    std::shared_ptr<AudioPlayerFactory> audioPlayerFactory,
                    std::shared_ptr<Ticks::CompositeTickable> tickables,
                    std::shared_ptr<Platform::Services::Preferences> preferences);
    ~AudioController() override;

    Platform::Rx::IReadOnlyReactiveProperty<float>& GameSFXVolume() const override {
        return gameSFXvolume;
    }
    Platform::Rx::IReadOnlyReactiveProperty<float>& MusicSFXVolume() const override {
        return musicSFXvolume;
    }
    void SetGameSFXVolume(float volume) override;
    void SetMusicSFXVolume(float volume) override;
    PlaybackHandle PlaySoundFX(const ISoundFX::OnPlaySFXData& data) override;

    void Initialize() override;
    void Dispose() override;

    // The playbacks running now (fading ones included).
    std::size_t RunningPlaybackCount() const noexcept { return runningCount; }
    std::size_t IdlePlaybackCount() const noexcept { return disposablePlaybacks.size(); }

    class DisposablePlayback;

private:
    class PlaybackTicker;
    void ApplyStoredVolumes();
    void SetVolume(const char* key, float volume, Platform::Rx::ReactiveProperty<float>& target,
                   bool store);
    void Return(const std::shared_ptr<Platform::Audio::AudioSource>& player,
                const std::shared_ptr<DisposablePlayback>& playback);

    mutable Platform::Rx::ReactiveProperty<float> gameSFXvolume{0.0f};
    mutable Platform::Rx::ReactiveProperty<float> musicSFXvolume{0.0f};
    std::shared_ptr<Platform::Audio::AudioSystem> audio;
    std::shared_ptr<AudioPlayerFactory> audioPlayerFactory;
    std::shared_ptr<Ticks::CompositeTickable> tickables;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    std::shared_ptr<PlaybackTicker> ticker;
    std::vector<std::shared_ptr<DisposablePlayback>> disposablePlaybacks;
    Platform::Rx::CompositeDisposable disposables;
    Platform::Audio::CallbackSubscription configurationChanged;
    std::size_t runningCount = 0;
    bool capWarningShown = false;
};

}  // namespace Qor::Audio
