#pragma once
#include <memory>
#include <utility>

#include "common/Animations/SerializableAnimation.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Vector2.h"
#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tweens/TweenHandle.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace Qor::Animations {

// What the tween-based animations share: one tween sequence for the record's whole life, on the
// world services of the engine its target lives in (scaled game time, one cycle, linear). Play
// completes the previous sequence first, so at most one runs per record; Reset completes it (its
// end values are applied). The routine ends when the sequence has ended; a target that is destroyed
// kills the sequence and ends the routine without its completion.
class TweenAnimation : public SerializableAnimation {
public:
    void Reset() override { sequence.Complete(); }
    const Platform::Tweens::TweenHandle& Sequence() const noexcept { return sequence; }

protected:
    TweenAnimation() = default;
    Platform::Tasks::Task<void> PlaySequence(Platform::Tweens::TweenHandle started,
                                             Callback onComplete,
                                             Platform::Tasks::CancellationToken token);

    Platform::Tweens::TweenHandle sequence;
};

// Alpha of a canvas group from 1 to 0 after an optional delay. Skip: alpha 0.
class FadeOutUIAnimation final : public TweenAnimation {
public:
    FadeOutUIAnimation(Platform::UI::CanvasGroup& fadeTarget, float durationInSeconds = 0.2f,
                       float delayInSeconds = 0.0f)
        : fadeTarget(fadeTarget),
          durationInSeconds(durationInSeconds),
          delayInSeconds(delayInSeconds) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;

private:
    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> fadeTarget;
    float durationInSeconds;
    float delayInSeconds;
};

// Alpha of a canvas group from 0 to 1. Skip: alpha 1.
class FadeInUIAnimation final : public TweenAnimation {
public:
    explicit FadeInUIAnimation(Platform::UI::CanvasGroup& fadeTarget,
                               float durationInSeconds = 0.2f)
        : fadeTarget(fadeTarget), durationInSeconds(durationInSeconds) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;

private:
    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> fadeTarget;
    float durationInSeconds;
};

// Shared by many pop-ups: how long they grow and along which curve (over 0..1).
struct PopUpAnimationConfig {
    float Duration = 0.3f;
    Platform::Animation::AnimationCurve ScalingCurve =
        Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
};

// A uniform scale from ScalingCurve(0) to ScalingCurve(1) over Duration, eased by the curve
// itself. Skip: scale 1.
class PopUpAnimation final : public TweenAnimation {
public:
    PopUpAnimation(std::shared_ptr<const PopUpAnimationConfig> config,
                   Platform::Engine::Node& scaleTarget)
        : config(std::move(config)), scaleTarget(scaleTarget) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;

private:
    std::shared_ptr<const PopUpAnimationConfig> config;
    Platform::Engine::WeakRef<Platform::Engine::Node> scaleTarget;
};

// A rectangle's pivot from startPivot to endPivot, out-quad. Skip: endPivot.
class SlideAnimation final : public TweenAnimation {
public:
    SlideAnimation(Platform::UI::RectTransform& slideTarget, float durationInSeconds = 0.2f,
                   Platform::Vector2 startPivot = {0.5f, 0.5f},
                   Platform::Vector2 endPivot = {0.5f, 0.5f})
        : slideTarget(slideTarget),
          durationInSeconds(durationInSeconds),
          startPivot(startPivot),
          endPivot(endPivot) {}

    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override;
    void Skip() override;

private:
    Platform::Engine::WeakRef<Platform::UI::RectTransform> slideTarget;
    float durationInSeconds;
    Platform::Vector2 startPivot;
    Platform::Vector2 endPivot;
};

}  // namespace Qor::Animations
