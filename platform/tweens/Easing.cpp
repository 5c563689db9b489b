/*
 * Turns normalized time into progress, either by a closed formula chosen from the enum or by a
 * caller's curve or function. Curves are wrapped as functions, so an Easing has just two paths:
 * built-in or custom.
 */
#include "platform/tweens/Easing.h"

#include <cmath>
#include <numbers>

#include "platform/core/Exceptions.h"

namespace Qor::Platform::Tweens {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four parabolas that meet at progress 1. Since n = d * d, the first reaches 1 at t = 1 / d, about
// 0.364; the next dips to 0.75 at 1.5 / d and is back at 1 at 2 / d. Changing n or d alone breaks
// the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends are exact for every ease, whatever rounding the formulas would give there; a NaN
    // time is treated as 0.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // Overshoot of the back eases: the progress peaks about 10% past the end.
    constexpr float back = 1.70158f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad: {
            const float u = 1.0f - t;
            return 1.0f - u * u;
        }
        case Ease::InOutQuad: {
            if (t < 0.5f) return 2.0f * t * t;
            // Both halves give 0.5 at t = 0.5, where u is 1. At t = 0.75, u is 0.5 and the
            // progress 0.875.
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u / 2.0f;
        }
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InSine:
            return 1.0f - std::cos(t * Pi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Pi / 2.0f);
        case Ease::InOutSine:
            return (1.0f - std::cos(t * Pi)) / 2.0f;
        case Ease::InBack:
            // Negative until t = back / (back + 1), about 0.63; at t = 0.5 it is about -0.088.
            // OutBack is its mirror image, about 1.088 there.
            return t * t * ((back + 1.0f) * t - back);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((back + 1.0f) * u + back);
        }
        case Ease::OutElastic:
            // A sine with period 0.3 in t under a decaying power of two: t = 0.15 gives about
            // 1.35. Near t = 1 the formula tends to about 1.0005, so the early return for the end
            // matters.
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * Pi / 3.0f)) +
                   1.0f;
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value outside the enumerators, which then acts as linear.
    return t;
}

Easing Easing::Curve(Animation::AnimationCurve curve) {
    // The lambda holds a shared pointer, so copying the function does not copy the curve.
    auto shared = std::make_shared<const Animation::AnimationCurve>(std::move(curve));
    return Custom([shared](float t) { return shared->Evaluate(t); });
}

Easing Easing::Custom(std::function<float(float)> function) {
    if (!function) throw ArgumentNullException("function");
    // `ease` keeps its Linear default, which is what BuiltIn reports for custom easings.
    Easing easing;
    easing.custom = std::make_shared<const std::function<float(float)>>(std::move(function));
    return easing;
}

}  // namespace Qor::Platform::Tweens
