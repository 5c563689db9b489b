#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioMixerGroup.h"

namespace Qor::Platform::Audio {

class IAudioBackend;

// The mixer: a tree of groups with gains in decibels, some of them driven by named parameters
// (the values the game sets: "SFXVolume", "MusicVolume"). Every gain change is reported to the
// backend, which plays sources at their group's effective volume.
//
// CreateDefault gives the layout the game uses:
//   "Master" (no parameter)
//     "SFX"   driven by "SFXVolume"
//     "Music" driven by "MusicVolume"
// Every gain starts at 0 dB. Main thread only.
class AudioMixer {
public:
    explicit AudioMixer(std::shared_ptr<IAudioBackend> backend = nullptr);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static std::unique_ptr<AudioMixer> CreateDefault(
        std::shared_ptr<IAudioBackend> backend = nullptr);

    // A new group under `parent` (null: top level). An empty or taken name is an
    // ArgumentException "A mixer group needs a unique name: '{0}'." (parameter "name"); a
    // parameter that another group already exposes is an ArgumentException "The mixer parameter
    // '{0}' is already exposed." (parameter "exposedParameter"); a parent of another mixer is an
    // ArgumentException "The parent group belongs to another mixer." (parameter "parent").
    std::shared_ptr<const AudioMixerGroup> CreateGroup(
        std::string name, const std::shared_ptr<const AudioMixerGroup>& parent = nullptr,
        std::string exposedParameter = {});

    // The group of that name, or null.
    std::shared_ptr<const AudioMixerGroup> FindGroup(std::string_view name) const;
    // Groups in creation order.
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups; }

    // Sets the gain of the group that exposes `parameter`; false (changing nothing) when no group
    // exposes it. A NaN value is an ArgumentException "A mixer gain must be a number."
    // (parameter "value"); gains below SilenceDecibels are stored as SilenceDecibels.
    bool SetFloat(std::string_view parameter, float value);
    // The gain of the group that exposes `parameter`, or nothing when none does.
    std::optional<float> GetFloat(std::string_view parameter) const;

    // Sets a group's gain directly, with the same rules as SetFloat.
    void SetGainDecibels(const std::shared_ptr<const AudioMixerGroup>& group, float decibels);

private:
    AudioMixerGroup* Owned(const std::shared_ptr<const AudioMixerGroup>& group) const;
    void ApplyGain(AudioMixerGroup& group, float decibels);

    std::shared_ptr<IAudioBackend> backend;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups;
};

}  // namespace Qor::Platform::Audio
