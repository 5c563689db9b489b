#pragma once
#include "platform/tweens/Easing.h"
#include "platform/tweens/LoopType.h"

namespace Qor::Platform::Tweens {

// The timing part of a tween's settings, as scene data writes it. `cycles` is the number of
// times the tween plays (1 once; -1 for ever; 0 counts as 1). `startDelay` passes once before the
// first cycle, `endDelay` once after the last (the end value is held meanwhile); both count in
// the tween's total duration.
struct TweenTiming {
    float duration = 0.0f;
    Easing easing{};
    int cycles = 1;
    LoopType loopType = LoopType::Restart;
    float startDelay = 0.0f;
    float endDelay = 0.0f;
};

}  // namespace Qor::Platform::Tweens
