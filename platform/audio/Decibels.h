#pragma once

namespace Qor::Platform::Audio {

// The gain that means silence: what a volume of 0 maps to, and the floor of every mapping.
inline constexpr float SilenceDecibels = -144.0f;

// A linear volume (1 = full) as a mixer gain: 20 x log10(volume) decibels; 0, any volume below
// it and NaN give SilenceDecibels, and the result never falls below SilenceDecibels (volumes
// under about 6.3e-8 are silence too). Volumes above 1 give positive gains.
float VolumeToDecibels(float volume);

// The inverse: 10^(decibels / 20); SilenceDecibels or below (and NaN) give 0.
float DecibelsToVolume(float decibels);

}  // namespace Qor::Platform::Audio
