#pragma once
#include "platform/core/Vector3.h"

namespace Qor::Platform::Tweens {

// A punch: a push by `strength` away from the value the target has when the punch starts, then
// `vibrato` swings back and forth that die away linearly, ending exactly at that value. The
// first swing goes towards `strength`; `elasticity` (0..1) scales the swings to the other side
// (0: the value never passes its rest value, 1: it swings as far past it as towards strength).
struct PunchSettings {
    Vector3 strength{};
    float duration = 0.5f;
    int vibrato = 6;
    float elasticity = 1.0f;
};

}  // namespace Qor::Platform::Tweens
