/*
 * Keeps a flat list of groups linked by parent pointers and turns their decibel gains into linear
 * volumes. SetFloat finds a group by its exposed parameter and SetGainDecibels by identity; both
 * end in ApplyGain, which checks and stores the gain, then tells the backend. Effective volumes
 * are not cached: each read walks up the parents, so a new gain reaches the groups below at once,
 * though the backend is told only of the group that changed.
 */
#include "platform/audio/AudioMixer.h"

#include <cmath>

#include "platform/audio/Decibels.h"
#include "platform/audio/IAudioBackend.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace Qor::Platform::Audio {

AudioMixerGroup::AudioMixerGroup(Key, std::string name,
                                 std::shared_ptr<const AudioMixerGroup> parent,
                                 std::string exposedParameter)
    : name(std::move(name)),
      parent(std::move(parent)),
      exposedParameter(std::move(exposedParameter)) {}

float AudioMixerGroup::EffectiveVolume() const {
    float volume = DecibelsToVolume(gainDecibels);
    // The walk must end: a parent is fixed at construction and has to exist before its child, so
    // no cycle can form.
    for (auto group = parent.get(); group != nullptr; group = group->parent.get())
        volume *= DecibelsToVolume(group->gainDecibels);
    return volume;
}

AudioMixer::AudioMixer(std::shared_ptr<IAudioBackend> backend) : backend(std::move(backend)) {}

std::unique_ptr<AudioMixer> AudioMixer::CreateDefault(std::shared_ptr<IAudioBackend> backend) {
    auto mixer = std::make_unique<AudioMixer>(std::move(backend));
    const auto master = mixer->CreateGroup("Master");
    mixer->CreateGroup("SFX", master, "SFXVolume");
    mixer->CreateGroup("Music", master, "MusicVolume");
    return mixer;
}

std::shared_ptr<const AudioMixerGroup> AudioMixer::CreateGroup(
    std::string name, const std::shared_ptr<const AudioMixerGroup>& parent,
    std::string exposedParameter) {
    // All checks come before the group is made, so a refused call leaves the list as it was.
    if (name.empty() || FindGroup(name))
        throw ArgumentException(Format("A mixer group needs a unique name: '{0}'.", name), "name");
    // Several groups may have no parameter, so only a non-empty one has to be unique.
    if (!exposedParameter.empty()) {
        for (const auto& group : groups)
            if (group->exposedParameter == exposedParameter)
                throw ArgumentException(
                    Format("The mixer parameter '{0}' is already exposed.", exposedParameter),
                    "exposedParameter");
    }
    if (parent && !Owned(parent))
        throw ArgumentException("The parent group belongs to another mixer.", "parent");
    auto group = std::make_shared<AudioMixerGroup>(AudioMixerGroup::Key(), std::move(name), parent,
                                                   std::move(exposedParameter));
    groups.push_back(group);
    return group;
}

std::shared_ptr<const AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups)
        if (group->name == name) return group;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    // Groups without a parameter store an empty string, so an empty name would otherwise match the
    // first of them, such as "Master".
    if (parameter.empty()) return false;
    for (const auto& group : groups) {
        if (group->exposedParameter == parameter) {
            ApplyGain(*group, value);
            return true;
        }
    }
    return false;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    if (parameter.empty()) return std::nullopt;
    for (const auto& group : groups)
        if (group->exposedParameter == parameter) return group->gainDecibels;
    return std::nullopt;
}

void AudioMixer::SetGainDecibels(const std::shared_ptr<const AudioMixerGroup>& group,
                                 float decibels) {
    if (!group) throw ArgumentNullException("group");
    AudioMixerGroup* owned = Owned(group);
    if (!owned) throw ArgumentException("The group belongs to another mixer.", "group");
    ApplyGain(*owned, decibels);
}

// Compares addresses, not names, so a group of the same name from another mixer is not accepted.
// Callers hold const handles; the match from the mixer's own list gives the mutable group without
// a cast.
AudioMixerGroup* AudioMixer::Owned(const std::shared_ptr<const AudioMixerGroup>& group) const {
    for (const auto& candidate : groups)
        if (candidate.get() == group.get()) return candidate.get();
    return nullptr;
}

void AudioMixer::ApplyGain(AudioMixerGroup& group, float decibels) {
    // NaN compares false with everything, so the lower limit below would let it through.
    if (std::isnan(decibels)) throw ArgumentException("A mixer gain must be a number.", "value");
    group.gainDecibels = decibels < SilenceDecibels ? SilenceDecibels : decibels;
    // Reported after the gain is stored, so a backend that reads the group sees the new value.
    if (backend) backend->OnMixerChanged(*this, group);
}

}  // namespace Qor::Platform::Audio
