#pragma once
#include <memory>
#include <string>

namespace Qor::Platform::Audio {

class AudioMixer;

// One output channel of the mixer: sources that send to it are heard at its gain times the gains
// of every group above it. Groups are made and owned by their AudioMixer and change only through
// it; sources keep a shared handle, so a group stays readable while a source uses it.
class AudioMixerGroup {
public:
    const std::string& Name() const { return name; }
    // The mixer parameter that drives this group's gain ("SFXVolume"), or "" when none does.
    const std::string& ExposedParameter() const { return exposedParameter; }
    // Null for a top-level group.
    const std::shared_ptr<const AudioMixerGroup>& Parent() const { return parent; }

    float GainDecibels() const { return gainDecibels; }
    // The linear factor a source in this group is played at: the product of this group's and its
    // ancestors' gains, each converted from decibels (silence gives 0).
    float EffectiveVolume() const;

    // Only an AudioMixer can make the key, so only a mixer makes groups.
    class Key {
        friend class AudioMixer;
        Key() = default;
    };
    AudioMixerGroup(Key, std::string name, std::shared_ptr<const AudioMixerGroup> parent,
                    std::string exposedParameter);

private:
    friend class AudioMixer;

    std::string name;
    std::shared_ptr<const AudioMixerGroup> parent;
    std::string exposedParameter;
    float gainDecibels = 0.0f;
};

}  // namespace Qor::Platform::Audio
