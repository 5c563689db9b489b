/*
 * Plays sound effects on pooled audio players and applies the two player volumes to the mixer. A
 * play request takes a player and a reused record, which counts down its clip time on ticks,
 * either from the controller's own ticker or from the request's time modifier. When the time runs
 * out or a handle ends it, the record fades if asked, stops the player and hands both back through
 * the controller. The record's flags and generation decide whether a tick or a handle still
 * affects it.
 */
#include "common/Audio/AudioController.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "common/Ticks/CompositeTickable.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Decibels.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"

namespace Qor::Audio {

namespace {

// A remaining clip or fade time within this of 0 counts as 0, so frame times that add up to the
// length end it on the frame they reach it (float sums of 1/60 fall a hair short of 0.25), as
// the audio model ends a clip within 1e-6 s of its length.
constexpr float EndTolerance = 1e-6f;

// NaN is tested first because std::clamp would pass it through, as comparisons with NaN are false.
// So 1.4 becomes 1, -0.2 becomes 0 and NaN becomes 0.
float ClampVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// One running sound. The record is reused for later plays; its generation grows with each start
// so that handles of an earlier play end nothing.
class AudioController::DisposablePlayback final : public Ticks::ITickable, public IPlaybackRecord {
public:
    explicit DisposablePlayback(std::weak_ptr<AudioController> owner) : owner(std::move(owner)) {}

    void Start(std::shared_ptr<Platform::Audio::AudioSource> audioPlayer,
               const ISoundFX::OnPlaySFXData& request) {
        ++generation;
        player = std::move(audioPlayer);
        data = request;
        previousDeltaTime = 0.0f;
        fading = false;
        running = true;
        player->SetClip(data.Clip);
        player->SetPosition(data.Position);
        player->SetVolume(ClampVolume(data.Volume));
        player->SetPitch(std::isfinite(data.Pitch) ? std::clamp(data.Pitch, 0.0f, 3.0f) : 1.0f);
        player->SetLoop(data.IsLoop);
        player->SetOutputGroup(data.Channel);
        player->Play();
        // Without a clip the remaining time is 0, so a playback that does not loop ends on its
        // first tick.
        timeUntilDisposal = data.Clip ? data.Clip->Length() : 0.0f;
    }

    void Tick(float dt) override {
        if (!running) return;
        // A fading playback no longer counts clip time or pauses its player; with a dt of 0 its
        // volume and remaining fade time stand still.
        if (fading) {
            FadeStep(dt);
            return;
        }
        if (dt == 0.0f && previousDeltaTime > 0.0f) player->Pause();
        if (dt > 0.0f && previousDeltaTime == 0.0f) player->Resume();
        // Set before the end test below, since BeginDisposal uses it as the frame time of the
        // first fade step.
        previousDeltaTime = dt;
        timeUntilDisposal -= dt;
        if (timeUntilDisposal <= EndTolerance && !data.IsLoop) BeginDisposal();
    }

    std::uint64_t Generation() const noexcept override { return generation; }
    bool IsRunningGeneration(std::uint64_t g) const noexcept override {
        return running && !fading && g == generation;
    }
    void DisposeGeneration(std::uint64_t g) override {
        // A second call during the fade is ignored; otherwise the fade would start again from the
        // lowered volume with its full duration.
        if (g == generation && running && !fading) BeginDisposal();
    }

    bool IsRunning() const noexcept { return running; }
    bool HasTimeModifier() const noexcept { return data.TimeModifier != nullptr; }
    const std::shared_ptr<Ticks::CompositeTickable>& TimeModifier() const {
        return data.TimeModifier;
    }
    // Ends at once, without a fade (the controller is going away).
    void Halt() {
        if (!running) return;
        running = false;
        fading = false;
        if (player) player->Stop();
        player.reset();
        data = {};
    }

    bool listed = false;  // held in the ticker's list (possibly pending removal)

private:
    void BeginDisposal() {
        if (data.FadeOutDuration > 0.0f) {
            fading = true;
            fadeRemaining = data.FadeOutDuration;
            // Volume lost per second. From 0.8 with a fade of 0.5 s this is 1.6, so a tick of 0.1
            // s lowers the volume by 0.16 and five such ticks bring it to 0.
            fadeStep = player->Volume() / data.FadeOutDuration;
            // For a playback ended before its first tick, previousDeltaTime is still 0 and this
            // step changes nothing.
            FadeStep(previousDeltaTime);
            return;
        }
        Finish();
    }

    void FadeStep(float dt) {
        fadeRemaining -= dt;
        // The lower bound catches a last step that is longer than the fade time left.
        player->SetVolume(std::max(0.0f, player->Volume() - fadeStep * dt));
        if (fadeRemaining <= EndTolerance) Finish();
    }

    // Clears the record before calling out, because Return puts it among the idle records, from
    // which the next play may start it again. The player and the modifier move into locals, which
    // keep them alive until this method ends.
    void Finish() {
        running = false;
        fading = false;
        auto audioPlayer = std::move(player);
        auto modifier = std::move(data.TimeModifier);
        data.Clip.reset();
        data.Channel.reset();
        // Must come before Return: a reused record still held by this tick set would be ticked by
        // it as well.
        if (modifier) modifier->Remove(this);
        audioPlayer->Stop();
        if (const auto controller = owner.lock()) controller->Return(audioPlayer, self.lock());
    }

    std::weak_ptr<AudioController> owner;
    std::shared_ptr<Platform::Audio::AudioSource> player;
    ISoundFX::OnPlaySFXData data;
    float previousDeltaTime = 0.0f;
    float timeUntilDisposal = 0.0f;
    float fadeRemaining = 0.0f;
    float fadeStep = 0.0f;
    std::uint64_t generation = 0;
    bool running = false;
    bool fading = false;

public:
    // Weak, since a record that owned itself would never be freed. PlaySoundFX sets it so that
    // Finish can pass Return a shared pointer to the record.
    std::weak_ptr<DisposablePlayback> self;
};

// Ticks the running playbacks that follow the frame's time, in the order they started. A
// playback started during a tick is first ticked at the next one; one that ends during a tick
// leaves the list after it.
class AudioController::PlaybackTicker final : public Ticks::ITickable {
public:
    PlaybackTicker() { playbacks.reserve(64); }

    void Add(const std::shared_ptr<DisposablePlayback>& playback) {
        // A record reused before the ticker has dropped it is still in the list; a second entry
        // would tick it twice a frame.
        if (playback->listed) return;
        playback->listed = true;
        playbacks.push_back(playback);
    }

    void Tick(float dt) override {
        // While this is set Compact does nothing, so a playback that ends cannot shift the entries
        // under the index loop.
        ticking = true;
        const std::size_t count = playbacks.size();
        for (std::size_t i = 0; i < count; ++i) {
            const auto& playback = playbacks[i];
            if (playback->IsRunning() && !playback->HasTimeModifier()) playback->Tick(dt);
        }
        ticking = false;
        Compact();
    }

    // Drops records that have ended, and those reused for a request with a time modifier, which
    // another tick set now drives. Clearing `listed` lets a later Add take the record in again;
    // std::remove_if keeps the remaining ones in their order.
    void Compact() {
        if (ticking) return;
        const auto end = std::remove_if(playbacks.begin(), playbacks.end(), [](const auto& p) {
            if (p->IsRunning() && !p->HasTimeModifier()) return false;
            p->listed = false;
            return true;
        });
        playbacks.erase(end, playbacks.end());
    }

    void HaltAll() {
        // Halt calls neither Return nor Compact, so the list does not change while this loop walks
        // it.
        for (const auto& playback : playbacks) playback->Halt();
        Compact();
    }

private:
    std::vector<std::shared_ptr<DisposablePlayback>> playbacks;
    bool ticking = false;
};

AudioController::AudioController(std::shared_ptr<Platform::Audio::AudioSystem> audio,
                                 std::shared_ptr<AudioPlayerFactory> audioPlayerFactory,
                                 std::shared_ptr<Ticks::CompositeTickable> tickables,
                                 std::shared_ptr<Platform::Services::Preferences> preferences)
    : audio(std::move(audio)),
      audioPlayerFactory(std::move(audioPlayerFactory)),
      tickables(std::move(tickables)),
      preferences(std::move(preferences)),
      ticker(std::make_shared<PlaybackTicker>()) {
    // The parameters have the members' names and are already moved from, so the checks must read
    // the members through this->. The preferences go unchecked because they may be null.
    if (!this->audio) throw Platform::ArgumentNullException("audio");
    if (!this->audioPlayerFactory) throw Platform::ArgumentNullException("audioPlayerFactory");
    if (!this->tickables) throw Platform::ArgumentNullException("tickables");
    disposablePlaybacks.reserve(32);
    this->tickables->Add(ticker);
}

AudioController::~AudioController() {
    // An exception leaving a destructor would end the program, so it is logged instead.
    try {
        Dispose();
    } catch (...) {
        Platform::Log::Exception(std::current_exception());
    }
}

void AudioController::Initialize() {
    ApplyStoredVolumes();
    // Ends the subscription of an earlier Initialize, so that a repeated call does not apply the
    // volumes twice per change.
    configurationChanged.Dispose();
    // The subscription ends in Dispose, which the destructor runs, so `this` outlives it.
    configurationChanged = audio->OnConfigurationChanged([this](bool) { ApplyStoredVolumes(); });
}

void AudioController::Dispose() {
    configurationChanged.Dispose();
    disposables.Clear();
    if (ticker) {
        ticker->HaltAll();
        tickables->Remove(ticker);
    }
}

void AudioController::ApplyStoredVolumes() {
    // What is applied is what is stored: nothing is written back.
    SetVolume(SFXVolumeKey, preferences ? preferences->GetFloat(SFXVolumeKey, 1.0f) : 1.0f,
              gameSFXvolume, false);
    SetVolume(MusicVolumeKey, preferences ? preferences->GetFloat(MusicVolumeKey, 1.0f) : 1.0f,
              musicSFXvolume, false);
}

void AudioController::SetGameSFXVolume(float volume) {
    SetVolume(SFXVolumeKey, volume, gameSFXvolume, true);
}

void AudioController::SetMusicSFXVolume(float volume) {
    SetVolume(MusicVolumeKey, volume, musicSFXvolume, true);
}

void AudioController::SetVolume(const char* key, float volume,
                                Platform::Rx::ReactiveProperty<float>& target, bool store) {
    const float clamped = ClampVolume(volume);
    audio->Mixer().SetFloat(key, Platform::Audio::VolumeToDecibels(clamped));
    if (preferences && store) {
        // Stores the linear value, not the decibels, because ApplyStoredVolumes feeds it back
        // through this same method.
        preferences->SetFloat(key, clamped);
        try {
            preferences->Save();
        } catch (const std::exception& error) {
            Platform::Log::Warning(std::string("The volume setting could not be saved: ") +
                                   error.what());
        }
    }
    // Published last, so a subscriber that reacts finds the mixer already set.
    target.Set(clamped);
}

PlaybackHandle AudioController::PlaySoundFX(const ISoundFX::OnPlaySFXData& data) {
    // The comparison is strict: with 500 players all in use a 501st is still made, and only with
    // 501 in use is the play refused. An idle player lets the play through whatever the amount.
    if (audioPlayerFactory->Amount() > MaxAudioSources &&
        !audioPlayerFactory->HasPooledInstances()) {
        if (!capWarningShown) {
            capWarningShown = true;
            Platform::Log::Warning(
                "Too many audio sources in pool. Stopped playing every sound as going above this "
                "size may severly affect performance. Consider spawning less SFX.");
        }
        return {};
    }
    auto player = audioPlayerFactory->Create();
    std::shared_ptr<DisposablePlayback> playback;
    if (!disposablePlaybacks.empty()) {
        playback = std::move(disposablePlaybacks.back());
        disposablePlaybacks.pop_back();
    } else {
        // weak_from_this needs a controller held by a shared_ptr; otherwise the record's owner is
        // empty and Finish cannot reach Return. The link is weak because the controller owns its
        // idle records, and a strong one would form a cycle.
        playback = std::make_shared<DisposablePlayback>(weak_from_this());
        playback->self = playback;
    }
    // Start copies the request, including its time modifier, before the record joins a tick set,
    // since the ticker reads the modifier to decide whether to tick it.
    playback->Start(std::move(player), data);
    ++runningCount;
    if (data.TimeModifier)
        data.TimeModifier->Add(playback);
    else
        ticker->Add(playback);
    return PlaybackHandle(playback, playback->Generation());
}

void AudioController::Return(const std::shared_ptr<Platform::Audio::AudioSource>& player,
                             const std::shared_ptr<DisposablePlayback>& playback) {
    if (runningCount > 0) --runningCount;
    // Runs before the record becomes idle, so that it is normally unlisted by the time it is
    // reused. During the ticker's own tick this does nothing and the record stays listed, which
    // Add allows for.
    ticker->Compact();
    disposablePlaybacks.push_back(playback);
    audioPlayerFactory->ReturnAudioPlayerToPool(player);
}

}  // namespace Qor::Audio
