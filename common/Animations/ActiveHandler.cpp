/*
 * Switches a node between shown and hidden, either at once or through an animation that can be
 * interrupted. SetActive is the centre: it stops what is running, records the new state, then goes
 * to Apply for a skip or to Play for events and animation. StartAnimation stores the callbacks
 * under a fresh id, and either FinishAnimation or StopAnimation takes them out again, so each
 * started call completes once. The start and disable hooks use the same paths.
 */
#include "common/Animations/ActiveHandler.h"

#include <utility>

#include "platform/engine/Node.h"
#include "platform/engine/WeakRef.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"

namespace Qor::ActiveAnimations {

void ActiveHandler::SetActive(bool value, bool skip, Callback onComplete) {
    hasBeenSetBefore = true;
    // The state flips when an animation starts, not when it ends, so repeating a request during
    // its own animation completes at once, ahead of the animation.
    if (value == isActive) {
        if (onComplete) onComplete();
        return;
    }
    // The interrupted call's callback runs inside this step and still sees the old isActive.
    StopAnimation();
    isActive = value;
    if (skip) {
        Apply(value);
        if (onComplete) onComplete();
    } else {
        Play(value, std::move(onComplete));
    }
}

Platform::Tasks::Task<void> ActiveHandler::SetActiveAsync(bool value, bool skip) {
    Platform::Tasks::CompletionSource<> done;
    SetActive(value, skip, [done]() mutable { done.TrySetResult(); });
    return done.Task();
}

Platform::Rx::Disposable ActiveHandler::SetActive(Platform::Rx::Observable<bool> values,
                                                  bool skip) {
    return values.Subscribe(
        [handler = Platform::Engine::WeakRef<ActiveHandler>(*this), skip](bool value) {
            if (ActiveHandler* self = handler.Get()) self->SetActive(value, skip, {});
        });
}

// Sets the end state without raising OnShow or OnHide. The node is active while either animation
// skips: it is activated before the show skip and deactivated after the hide skip.
void ActiveHandler::Apply(bool value) {
    if (value) {
        GetNode().SetActive(true);
        if (showAnimation) showAnimation->Skip();
    } else {
        if (hideAnimation) hideAnimation->Skip();
        GetNode().SetActive(false);
    }
}

void ActiveHandler::Play(bool value, Callback onComplete) {
    if (value) {
        GetNode().SetActive(true);
        onShow.OnNext(Platform::Rx::Unit{});
        if (showAnimation && IsActiveAndEnabled()) {
            StartAnimation(*showAnimation, {}, std::move(onComplete));
        } else if (onComplete) {
            onComplete();
        }
        return;
    }
    onHide.OnNext(Platform::Rx::Unit{});
    if (hideAnimation && GetNode().ActiveInHierarchy() && IsActiveAndEnabled()) {
        // Deactivation is passed as the end step so the node stays active while the hide animation
        // plays.
        StartAnimation(
            *hideAnimation, [this] { GetNode().SetActive(false); }, std::move(onComplete));
    } else {
        GetNode().SetActive(false);
        if (onComplete) onComplete();
    }
}

void ActiveHandler::StartAnimation(Animations::SerializableAnimation& animation, Callback onEnd,
                                   Callback onComplete) {
    const std::uint64_t id = ++animationId;
    animationRoutine = Platform::Tasks::CancellationSource::CreateLinked({DisableToken()});
    animationEnd = std::move(onEnd);
    animationComplete = std::move(onComplete);
    // The routine stops with the handler's enable period or with StopAnimation.
    Platform::Tasks::Forget(
        animation.Play([this, id] { FinishAnimation(id); }, animationRoutine->Token()));
}

void ActiveHandler::FinishAnimation(std::uint64_t id) {
    // A stopped animation may still report its end; its id is then out of date, and the call must
    // not finish the animation that replaced it.
    if (id != animationId || !animationRoutine) return;
    animationRoutine.reset();
    // Routine and callbacks are cleared before they run, so a callback that calls SetActive finds
    // no running animation and can start a new one.
    Callback end = std::exchange(animationEnd, {});
    Callback complete = std::exchange(animationComplete, {});
    if (end) end();
    if (complete) complete();
}

void ActiveHandler::StopAnimation() {
    if (!animationRoutine) return;
    Platform::Tasks::CancellationSource routine = std::move(*animationRoutine);
    animationRoutine.reset();
    // The id moves on and the state is emptied before Cancel, so an end reported during
    // cancellation is ignored and the hide's deactivation is not run.
    ++animationId;
    animationEnd = {};
    // The interrupted call still completes; the node stays as the interruption leaves it.
    Callback interrupted = std::exchange(animationComplete, {});
    routine.Cancel();
    if (interrupted) interrupted();
}

void ActiveHandler::OnStart() {
    if (hasBeenSetBefore) {
        const bool current = isActive;
        // SetActive returns early on an equal value, so the state is flipped first: a current true
        // becomes false, and the call then applies true.
        isActive = !current;
        SetActive(current, true, {});
    } else {
        isActive = false;
        SetActive(true, !playShowOnStart, {});
    }
}

void ActiveHandler::OnDisable() {
    StopAnimation();
    if (showAnimation) showAnimation->Reset();
    if (hideAnimation) hideAnimation->Reset();
}

ActiveHandler::~ActiveHandler() = default;

}  // namespace Qor::ActiveAnimations
