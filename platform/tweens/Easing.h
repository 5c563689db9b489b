#pragma once
#include <functional>
#include <memory>

#include "platform/animation/AnimationCurve.h"
#include "platform/tweens/Ease.h"

namespace Qor::Platform::Tweens {

// How a tween's normalized time becomes progress: a built-in Ease (the default, linear), an
// animation curve, or any function. A curve is sampled at the normalized time itself (its time
// axis read as 0..1) and its value is the progress, so a curve from (0, 0) to (1, 1) that rises
// above 1 on the way overshoots like out-back. Copies share the curve or function.
class Easing {
public:
    Easing(Ease ease = Ease::Linear) : ease(ease) {}  // NOLINT: an Ease is an Easing

    static Easing Curve(Animation::AnimationCurve curve);
    // A null function is an ArgumentNullException "function".
    static Easing Custom(std::function<float(float)> function);

    // Built-in eases clamp t into [0, 1]; curves and functions get t as it is.
    float Evaluate(float t) const {
        if (!custom) return Tweens::Evaluate(ease, t);
        return (*custom)(t);
    }

    // The built-in ease, or Linear for a curve or function.
    Ease BuiltIn() const { return ease; }
    bool IsBuiltIn() const { return custom == nullptr; }

private:
    Ease ease = Ease::Linear;
    std::shared_ptr<const std::function<float(float)>> custom;
};

}  // namespace Qor::Platform::Tweens
