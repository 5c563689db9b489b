/*
 * Derives the animation time, the normalized time and the count of finished rounds on demand from
 * the accumulated trackTime, which nothing here changes.
 */
#include "platform/world/TrackEntry.h"

#include <cmath>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::World {

float TrackEntry::AnimationTime() const noexcept {
    const double duration = animation.duration;
    if (!loop) return static_cast<float>(trackTime < duration ? trackTime : duration);
    if (duration <= 0.0) return 0.0f;
    // The remainder is taken in double, before narrowing, so precision holds after many rounds:
    // 2.5 s into a 1 s loop gives 0.5.
    const float wrapped = static_cast<float>(std::fmod(trackTime, duration));
    // Rounding to float may land exactly on the duration; that is the next round's start.
    return wrapped < animation.duration ? wrapped : 0.0f;
}

float TrackEntry::NormalizedTime() const noexcept {
    // Avoids dividing by zero; a looping entry of length 0 also reports 1 here, although its
    // AnimationTime is 0.
    if (animation.duration <= 0.0f) return 1.0f;
    return AnimationTime() / animation.duration;
}

long long TrackEntry::LoopCount() const noexcept {
    if (!loop || animation.duration <= 0.0f) return 0;
    return static_cast<long long>(std::floor(trackTime / static_cast<double>(animation.duration)));
}

void TrackEntry::SetTimeScale(float value) {
    // The check comes before the assignment, so a rejected value leaves the old scale in place.
    // Zero is accepted.
    if (!std::isfinite(value) || value < 0.0f)
        throw ArgumentOutOfRangeException(
            "timeScale", "The time scale must be a finite number that is not negative");
    timeScale = value;
}

}  // namespace Qor::Platform::World
