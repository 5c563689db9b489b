#pragma once
#include <string_view>

namespace Qor::Platform::Audio {

// The vibration patterns a haptic player offers. How each feels is the device backend's choice.
enum class HapticPreset {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
};

// "Selection", "Success", ..., "SoftImpact": the enumerator's own name.
std::string_view HapticPresetName(HapticPreset preset);

}  // namespace Qor::Platform::Audio
