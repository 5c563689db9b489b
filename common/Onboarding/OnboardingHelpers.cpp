/*
 * Implements the waits, sequences and races that steps are composed of. Waits on values funnel
 * into AwaitSubscription, which turns a callback into a task. The combinators start tasks from the
 * callables they are given and share linked or per-attempt cancellation sources to stop the ones
 * no longer needed. Where a cancellation must be told apart from a failure, or cleanup must come
 * first, the code awaits Completion, which does not throw, and inspects the task afterwards.
 */
#include "common/Onboarding/OnboardingHelpers.h"

#include <utility>

#include "common/Onboarding/IOnboardingFlowController.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::Onboarding::OnboardingHelpers {

namespace {

Task<void> Completed() { co_return; }

// The flag of a flow or a scene as a property the waits can hold on to.
Task<void> WaitForFlag(std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> flag,
                       bool wanted, CancellationToken token) {
    return WaitFor(
        std::move(flag), [wanted](bool value) { return value == wanted; }, std::move(token));
}

}  // namespace

std::exception_ptr Detail::NoMatchingElement() {
    return std::make_exception_ptr(
        Platform::InvalidOperationException("Sequence contains no matching element."));
}

Task<void> Detail::AwaitSubscription(std::function<Platform::Rx::Disposable(Completer)> subscribe,
                                     CancellationToken token) {
    // Checked before subscribing, so an already canceled wait never touches the source.
    token.ThrowIfCancellationRequested();
    Platform::Tasks::CompletionSource<void> source;
    // Copies of the completion source share one state, so this callback settles the task taken
    // below. The Try calls let the first outcome win; later values or a late cancellation change
    // nothing.
    Completer done = [source](std::exception_ptr error) mutable {
        if (error)
            source.TrySetException(std::move(error));
        else
            source.TrySetResult();
    };
    Platform::Rx::Disposable subscription = subscribe(std::move(done));
    Task<void> waiting = source.Task();
    // The subscription may have called back already, for example when a property holds the wanted
    // value. Then there is nothing to cancel and the wait finishes within this call.
    if (!waiting.IsCompleted()) {
        Platform::Tasks::CancellationRegistration registration =
            token.Register([source]() mutable { source.TrySetCanceled(); });
        co_await waiting.Completion();
    }
    // The subscription ends first, whatever the outcome; Get then rethrows a failure or
    // cancellation to the caller.
    subscription.Dispose();
    waiting.Get();
}

// This is not a coroutine, so an exception from the action leaves the call itself instead of being
// stored in the task. An empty action is skipped.
Task<void> Do(std::function<void()> action) {
    if (action) action();
    return Completed();
}

Task<void> TrySetActive(SceneAnchor transform, bool active) {
    if (Platform::Engine::Node* node = AnchorObject(transform)) node->SetActive(active);
    return Completed();
}

Task<void> WaitFor(std::shared_ptr<IOnboardingFlowController> onboardingFlowController,
                   CancellationToken token) {
    auto& completed =
        Platform::NotNull(onboardingFlowController, "onboardingFlowController")->IsCompleted();
    // The aliasing constructor points at the flag but shares ownership of the flow, so the flow
    // stays alive as long as the wait holds the flag. The reference had to be taken before the
    // pointer was moved.
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> flag(
        std::move(onboardingFlowController), &completed);
    return WaitForFlag(std::move(flag), true, std::move(token));
}

Task<void> WaitForSceneLoaded(std::shared_ptr<SceneManagement::IScene> scene,
                              CancellationToken token) {
    return WaitForFlag(Platform::NotNull(scene, "scene")->ShouldBeLoaded(), true, std::move(token));
}

Task<void> WaitForSceneUnloaded(std::shared_ptr<SceneManagement::IScene> scene,
                                CancellationToken token) {
    return WaitForFlag(Platform::NotNull(scene, "scene")->ShouldBeLoaded(), false,
                       std::move(token));
}

Task<void> WaitForNoPopUps(
    std::shared_ptr<SceneManagement::PopUpSceneController> popUpSceneController,
    CancellationToken token) {
    for (;;) {
        co_await Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::Update, token);
        if (popUpSceneController->IsEmpty()) co_return;
    }
}

// The steps are taken by value and stay in the coroutine frame, so each callable outlives the task
// it returned. An empty list completes at once.
Task<void> Combine(std::vector<OnboardingPlainStep> steps) {
    for (auto& step : steps) {
        Task<void> running = step();
        co_await running;
    }
}

Task<void> Combine(std::vector<OnboardingStep> steps, CancellationToken token) {
    for (auto& step : steps) {
        token.ThrowIfCancellationRequested();
        Task<void> running = step(token);
        co_await running;
    }
}

// The anchor is resolved again after the wait, because its object may have gone or changed in the
// meantime.
Task<void> SetActiveWhile(SceneAnchor transform, OnboardingPlainStep wait) {
    if (Platform::Engine::Node* node = AnchorObject(transform)) node->SetActive(true);
    Task<void> waiting = wait();
    co_await waiting.Completion();
    // Only a fault is rethrown, and before the hide; a cancellation falls through to it.
    if (waiting.IsFaulted()) waiting.Get();
    if (Platform::Engine::Node* node = AnchorObject(transform)) node->SetActive(false);
}

Task<void> WaitForAny(std::vector<OnboardingStep> waiters) {
    return WaitForAny(CancellationToken::None(), std::move(waiters));
}

Task<void> WaitForAny(CancellationToken cancellationToken, std::vector<OnboardingStep> waiters) {
    CancellationSource own = CancellationSource::CreateLinked({cancellationToken});
    std::vector<Task<void>> running;
    running.reserve(waiters.size());
    for (auto& waiter : waiters) running.push_back(waiter(own.Token()));
    // If the second of three waiters ends first, the index is 1. Its Get passes for a success, and
    // the cancel below then stops waiters 0 and 2.
    Task<int> first = Platform::Tasks::WhenAny(running);
    const int index = co_await first;
    running[static_cast<std::size_t>(index)].Get();  // the first one's failure ends the race
    own.Cancel();
}

Task<void> WaitForAny(std::vector<OnboardingStep> waiters, CancellationToken cancellationToken) {
    return WaitForAny(std::move(cancellationToken), std::move(waiters));
}

Task<void> WaitForAll(std::vector<OnboardingStep> waiters, CancellationToken cancellationToken) {
    CancellationSource own = CancellationSource::CreateLinked({cancellationToken});
    std::vector<Task<void>> running;
    running.reserve(waiters.size());
    for (auto& waiter : waiters) running.push_back(waiter(own.Token()));
    Task<void> all = Platform::Tasks::WhenAll(running);
    co_await all;
    // Every waiter has completed by now, so this reaches only work they left behind on the token.
    own.Cancel();
}

// The source is passed by value, but its copies share one state, so canceling it here cancels the
// caller's token too.
Task<void> CancelAfterWait(OnboardingStep resetWaiter, CancellationSource cts) {
    Task<void> waiting = resetWaiter(cts.Token());
    co_await waiting.Completion();
    // A canceled waiter means the attempt is already over, so the source is left alone.
    if (waiting.IsCanceled()) co_return;
    waiting.Get();
    cts.Cancel();
}

Task<void> ResetOrCompleteAfterWait(OnboardingStep resetWaiter, OnboardingStep completeWaiter) {
    for (;;) {
        // A canceled source cannot be used again, so each attempt needs a new one.
        CancellationSource attempt;
        Platform::Tasks::Forget(CancelAfterWait(resetWaiter, attempt));
        Task<void> completing = completeWaiter(attempt.Token());
        co_await completing.Completion();
        attempt.Cancel();  // stops this attempt's reset waiter, whichever way it ended
        // When the reset waiter finishes first, CancelAfterWait cancels the attempt, the complete
        // waiter ends canceled, and the loop starts both again. A complete waiter that cancels
        // itself restarts the same way.
        if (completing.IsCanceled()) continue;
        completing.Get();
        co_return;
    }
}

}  // namespace Qor::Onboarding::OnboardingHelpers
