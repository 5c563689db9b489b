#pragma once
#include <cstdint>

#include "platform/core/Vector3.h"

namespace Qor::Platform::Tweens {

// A shake: the target jumps between `vibrato` random offsets around the value it has when the
// shake starts, each component within +-strength of that component, moving in straight lines
// between them, and ends exactly at the starting value. With `fadeOut` the offsets shrink
// linearly towards the end. The offsets come from a deterministic generator: `seed` 0 lets the
// runner pick one (different for each shake of that runner, the same on every run), any other
// seed gives the same shake every time.
struct ShakeSettings {
    Vector3 strength{};
    float duration = 0.5f;
    int vibrato = 10;
    bool fadeOut = true;
    std::uint32_t seed = 0;
};

}  // namespace Qor::Platform::Tweens
