#pragma once

namespace Qor::Platform::Tweens {

// The built-in easings: each maps a tween's normalized time t in [0, 1] to its progress, with
// exactly 0 at t = 0 and exactly 1 at t = 1. "In" starts slowly, "Out" ends slowly, "InOut" does
// both. Back overshoots past the end (out-back peaks near 1.1) and elastic swings around it, so
// their progress leaves [0, 1] on the way.
enum class Ease {
    Linear,
    InQuad,   // t^2
    OutQuad,  // 1 - (1 - t)^2
    InOutQuad,
    InCubic,   // t^3
    OutCubic,  // 1 - (1 - t)^3
    InOutCubic,
    InSine,     // 1 - cos(t pi / 2)
    OutSine,    // sin(t pi / 2)
    InOutSine,  // (1 - cos(t pi)) / 2
    InBack,
    OutBack,
    OutElastic,
    OutBounce,
};

// The progress of `ease` at t. Values of t outside [0, 1] are clamped first (NaN counts as 0).
float Evaluate(Ease ease, float t);

}  // namespace Qor::Platform::Tweens
