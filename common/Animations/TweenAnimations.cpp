/*
 * Plays one-shot fades, pop-ups and slides as tween sequences. Each Play completes the record's
 * previous sequence, resolves its weakly held target, writes the start value and builds a new
 * sequence bound to the target's lifetime. PlaySequence then stores the handle and returns the
 * routine that waits for the end and calls the callback. When the target is gone, Play returns a
 * completed task without calling the callback, and Skip writes nothing to it.
 */
#include "common/Animations/TweenAnimations.h"

#include "platform/engine/Engine.h"
#include "platform/tweens/Sequence.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldServices.h"

namespace Qor::Animations {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

namespace {

// The tweens of the engine the animated object lives in.
Platform::Tweens::TweenRunner& Runner(Platform::Engine::Engine& engine) {
    return Platform::World::WorldServices::Of(engine).Tweens();
}

Task<void> AwaitSequence(Platform::Tweens::TweenHandle sequence,
                         SerializableAnimation::Callback onComplete, CancellationToken token) {
    Task<void> ended = sequence.ToTask();
    co_await ended.Completion();
    // The wait can also end because the sequence was killed, for example with its target, so an
    // ended task alone does not prove that the animation finished. The token is read here, after
    // the wait, and a canceled one suppresses the callback.
    if (token.IsCancellationRequested() || sequence.IsKilled()) co_return;
    if (onComplete) onComplete();
}

}  // namespace

Task<void> TweenAnimation::PlaySequence(Platform::Tweens::TweenHandle started, Callback onComplete,
                                        CancellationToken token) {
    // The member is the handle that Reset completes. The routine holds its own, so a later Play
    // can replace the member without redirecting an earlier wait.
    sequence = started;
    return AwaitSequence(std::move(started), std::move(onComplete), std::move(token));
}

Task<void> FadeOutUIAnimation::Play(Callback onComplete, CancellationToken token) {
    // Must come before the start value is written: completing an earlier fade applies its end
    // alpha of 0, which would otherwise overwrite the 1 set below.
    Reset();
    Platform::UI::CanvasGroup* group = fadeTarget.Get();
    if (group == nullptr) return Platform::Tasks::CompletedTask();
    // Set directly because the tween does not begin until the delay is over. With a delay of 0.5
    // and a duration of 0.2, alpha stays 1 for half a second and reaches 0 at 0.7.
    group->SetAlpha(1.0f);
    auto& runner = Runner(group->GetEngine());
    Platform::Tweens::Sequence& made = runner.CreateSequence();
    made.SetTarget(group->LifetimeGuard());
    if (delayInSeconds > 0.0f) made.AppendInterval(delayInSeconds);
    // The setter captures a weak reference by value, so it depends neither on this record nor on
    // the group still existing.
    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> target = fadeTarget;
    made.Append(runner.FromTo<float>(1.0f, 0.0f, durationInSeconds, [target](float alpha) {
        if (auto* g = target.Get()) g->SetAlpha(alpha);
    }));
    return PlaySequence(made, std::move(onComplete), std::move(token));
}

void FadeOutUIAnimation::Skip() {
    // Ending the running fade first keeps it from writing alpha again after the end state is set.
    Reset();
    if (auto* group = fadeTarget.Get()) group->SetAlpha(0.0f);
}

Task<void> FadeInUIAnimation::Play(Callback onComplete, CancellationToken token) {
    Reset();
    Platform::UI::CanvasGroup* group = fadeTarget.Get();
    if (group == nullptr) return Platform::Tasks::CompletedTask();
    group->SetAlpha(0.0f);
    auto& runner = Runner(group->GetEngine());
    Platform::Tweens::Sequence& made = runner.CreateSequence();
    made.SetTarget(group->LifetimeGuard());
    Platform::Engine::WeakRef<Platform::UI::CanvasGroup> target = fadeTarget;
    made.Append(runner.FromTo<float>(0.0f, 1.0f, durationInSeconds, [target](float alpha) {
        if (auto* g = target.Get()) g->SetAlpha(alpha);
    }));
    return PlaySequence(made, std::move(onComplete), std::move(token));
}

void FadeInUIAnimation::Skip() {
    Reset();
    if (auto* group = fadeTarget.Get()) group->SetAlpha(1.0f);
}

Task<void> PopUpAnimation::Play(Callback onComplete, CancellationToken token) {
    Reset();
    Platform::Engine::Node* node = scaleTarget.Get();
    // The config is a shared pointer and may be null; without it there is no curve or duration to
    // play, so the scale is left alone.
    if (node == nullptr || !config) return Platform::Tasks::CompletedTask();
    const float from = config->ScalingCurve.Evaluate(0.0f);
    const float to = config->ScalingCurve.Evaluate(1.0f);
    node->SetLocalScale(Platform::Vector3::Uniform(from));
    auto& runner = Runner(node->GetEngine());
    Platform::Tweens::Sequence& made = runner.CreateSequence();
    made.SetTarget(node->LifetimeGuard());
    Platform::Engine::WeakRef<Platform::Engine::Node> target = scaleTarget;
    auto& scale = runner.FromTo<float>(from, to, config->Duration, [target](float value) {
        if (auto* n = target.Get()) n->SetLocalScale(Platform::Vector3::Uniform(value));
    });
    // The curve shapes the progress between its own end values. For a curve from 0 to 1, a curve
    // value of 0.4 gives 0 + (1 - 0) * 0.4, a scale of 0.4.
    scale.SetEase(Platform::Tweens::Easing::Curve(config->ScalingCurve));
    made.Append(scale);
    return PlaySequence(made, std::move(onComplete), std::move(token));
}

void PopUpAnimation::Skip() {
    Reset();
    // Uses 1 whatever the curve's last value is, so it works without a config.
    if (auto* node = scaleTarget.Get()) node->SetLocalScale(Platform::Vector3::Uniform(1.0f));
}

Task<void> SlideAnimation::Play(Callback onComplete, CancellationToken token) {
    Reset();
    Platform::UI::RectTransform* rect = slideTarget.Get();
    if (rect == nullptr) return Platform::Tasks::CompletedTask();
    rect->SetPivot(startPivot);
    auto& runner = Runner(rect->GetEngine());
    Platform::Tweens::Sequence& made = runner.CreateSequence();
    made.SetTarget(rect->LifetimeGuard());
    Platform::Engine::WeakRef<Platform::UI::RectTransform> target = slideTarget;
    // With the default pivots, both (0.5, 0.5), the value does not change, yet the sequence still
    // lasts durationInSeconds before the callback.
    auto& pivot = runner.FromTo<Platform::Vector2>(startPivot, endPivot, durationInSeconds,
                                                   [target](Platform::Vector2 value) {
                                                       if (auto* r = target.Get())
                                                           r->SetPivot(value);
                                                   });
    pivot.SetEase(Platform::Tweens::Ease::OutQuad);
    made.Append(pivot);
    return PlaySequence(made, std::move(onComplete), std::move(token));
}

void SlideAnimation::Skip() {
    Reset();
    if (auto* rect = slideTarget.Get()) rect->SetPivot(endPivot);
}

}  // namespace Qor::Animations
