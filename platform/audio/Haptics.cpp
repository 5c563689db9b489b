/*
 * Names the haptic presets and implements the recording player, whose switch decides whether a
 * play is stored or merely counted.
 */
#include "platform/audio/HapticPreset.h"
#include "platform/audio/RecordingHapticPlayer.h"

namespace Qor::Platform::Audio {

std::string_view HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::Selection:
            return "Selection";
        case HapticPreset::Success:
            return "Success";
        case HapticPreset::Warning:
            return "Warning";
        case HapticPreset::Failure:
            return "Failure";
        case HapticPreset::LightImpact:
            return "LightImpact";
        case HapticPreset::MediumImpact:
            return "MediumImpact";
        case HapticPreset::HeavyImpact:
            return "HeavyImpact";
        case HapticPreset::RigidImpact:
            return "RigidImpact";
        case HapticPreset::SoftImpact:
            return "SoftImpact";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; each
    // named preset returns above.
    return "Unknown";
}

void RecordingHapticPlayer::Play(HapticPreset preset) {
    if (enabled) {
        played.push_back(preset);
    } else {
        ++silenced;
    }
}

// Forgets the history but leaves the switch as it is.
void RecordingHapticPlayer::Clear() {
    played.clear();
    silenced = 0;
}

}  // namespace Qor::Platform::Audio
