/*
 * Converts between linear volumes and decibel gains, with one shared floor for silence.
 */
#include "platform/audio/Decibels.h"

#include <cmath>

namespace Qor::Platform::Audio {

float VolumeToDecibels(float volume) {
    // The negated test also catches NaN, which fails every ordered comparison.
    if (!(volume > 0.0f)) return SilenceDecibels;
    const float decibels = 20.0f * std::log10(volume);
    return decibels < SilenceDecibels ? SilenceDecibels : decibels;
}

float DecibelsToVolume(float decibels) {
    if (!(decibels > SilenceDecibels)) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace Qor::Platform::Audio
