/*
 * Runs scale animations that repeat until they are canceled, one driven by tweens and one by a
 * per-frame coroutine. For the tween kind, Play raises the playing flag and passes its token to
 * PlayInternal, which builds the tween and waits on it. The toggle owns the cancellation source of
 * the run it started and cancels it before it stops the animation or starts it again.
 */
#include "common/Animations/LoopingAnimations.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "platform/tweens/Sequence.h"
#include "platform/tweens/TweenRunner.h"
#include "platform/world/WorldServices.h"

namespace Qor::Animations {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

Task<void> SerializableLoopingAnimation::Play(CancellationToken token) {
    isPlaying = true;
    return PlayInternal(std::move(token));
}

void SerializableLoopingAnimation::Stop() {
    isPlaying = false;
    Reset();
}

namespace {
Task<void> AwaitLoop(Platform::Tweens::TweenHandle tween, CancellationToken token) {
    Task<void> ended = tween.ToTask();
    // The endless yo-yo has no end of its own, so cancellation has to kill it to finish the wait.
    // The registration is a local of the coroutine and lasts as long as that wait.
    auto registration = token.Register([tween] { tween.Kill(); });
    co_await ended.Completion();
}
}  // namespace

Task<void> SmoothScaleLoopingAnimation::PlayInternal(CancellationToken token) {
    animationTween.Complete();
    Platform::Engine::Node* node = target.Get();
    if (node == nullptr) return Platform::Tasks::CompletedTask();
    auto& runner = Platform::World::WorldServices::Of(node->GetEngine()).Tweens();
    Platform::Tweens::Sequence& sequence = runner.CreateSequence();
    sequence.SetTarget(node->LifetimeGuard());
    Platform::Engine::WeakRef<Platform::Engine::Node> scaled = target;
    auto setter = [scaled](float value) {
        if (auto* n = scaled.Get()) n->SetLocalScale(Platform::Vector3::Uniform(value));
    };
    // From scale 1.0 with range 0.9 to 1.1 and duration 2, this leg takes 1 second down to 0.9;
    // each yo-yo leg then takes 2.
    if (node->LocalScale().x != scaleRange.x) {
        auto& first =
            runner.FromTo<float>(node->LocalScale().x, scaleRange.x, duration / 2.0f, setter);
        first.SetEase(Platform::Tweens::Ease::InOutQuad);
        sequence.Append(first);
    }
    auto& yoyo = runner.FromTo<float>(scaleRange.x, scaleRange.y, duration, setter);
    yoyo.SetEase(Platform::Tweens::Ease::InOutQuad);
    yoyo.SetLoops(-1, Platform::Tweens::LoopType::Yoyo);
    sequence.Append(yoyo);
    animationTween = sequence;
    return AwaitLoop(animationTween, std::move(token));
}

void SmoothScaleLoopingAnimation::Reset() {
    animationTween.Complete();
    animationTween.Kill();
    // Written last, so it overrides any value that completing the tween applied.
    if (auto* node = target.Get()) node->SetLocalScale(Platform::Vector3::Uniform(originalScale));
}

void TogglePlayLoopingAnimation::OnModelChanged(const bool& model) {
    if (routine) {
        // The member is emptied before Cancel, so code that cancellation runs at once finds no
        // routine here.
        Platform::Tasks::CancellationSource running = std::move(*routine);
        routine.reset();
        running.Cancel();
    }
    if (!loopingAnimation) return;
    // Equal means stop: with invertIsPlaying false, a false model stops and a true one plays.
    if (invertIsPlaying == model) {
        loopingAnimation->Stop();
        return;
    }
    if (!IsActiveAndEnabled()) return;
    // Linked to the disable token, so disabling the component also ends the loop.
    routine = Platform::Tasks::CancellationSource::CreateLinked({DisableToken()});
    Platform::Tasks::Forget(loopingAnimation->Play(routine->Token()));
}

void AnimateScale::OnEnable() {
    float start = 0.0f;
    if (randomizePosition && random) start = random->Range(0.0f, duration);
    static_cast<void>(StartRoutine(&AnimateScale::Loop, this, start));
}

Task<void> AnimateScale::Loop(AnimateScale* self, float start, CancellationToken token) {
    float t = start;
    for (;;) {
        if (token.IsCancellationRequested()) co_return;
        const float length = self->duration;
        // Wraps instead of restarting at zero: with length 2, 1.99 plus a 0.02 frame gives 0.01. A
        // length of zero or less holds the curve's start and avoids dividing by zero.
        t = length > 0.0f ? std::fmod(t + self->GetEngine().GetClock().DeltaTime(), length) : 0.0f;
        const float progress = length > 0.0f ? t / length : 0.0f;
        const float s = self->scaleRange.x +
                        (self->scaleRange.y - self->scaleRange.x) * self->curve.Evaluate(progress);
        self->GetNode().SetLocalScale(Platform::Vector3::Uniform(s));
        Task<void> frame = Platform::Tasks::NextFrame(token);
        co_await frame;
    }
}

}  // namespace Qor::Animations
