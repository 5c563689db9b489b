#pragma once
#include "platform/tweens/TweenTiming.h"

namespace Qor::Platform::Tweens {

// A from-to tween as scene data describes it: start and end values with a timing.
template <class T>
struct TweenSettings {
    T start{};
    T end{};
    TweenTiming timing{};
};

}  // namespace Qor::Platform::Tweens
