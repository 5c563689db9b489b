#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/Onboarding/OnboardingStep.h"
#include "common/Onboarding/SceneAnchor.h"
#include "platform/rx/IObservable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {
class IScene;
class PopUpSceneController;
}  // namespace Qor::SceneManagement

namespace Qor::Onboarding {

class IOnboardingFlowController;

// The pieces onboarding steps are built from. Every function returns a task; the waits that take
// a token end canceled (OperationCanceledException) when it is canceled, at once when it already
// is. Waits on values complete inside the call that delivers the matching value (in the call
// itself when the value is already there). Main thread only.
namespace OnboardingHelpers {

using Platform::Tasks::CancellationSource;
using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

// --- Immediate operations (already completed tasks) ---

// Runs the action now; its error reaches the caller.
Task<void> Do(std::function<void()> action);
// Sets the active flag of the anchor's object when it holds one; nothing otherwise.
Task<void> TrySetActive(SceneAnchor transform, bool active);

// --- Waits on values ---

namespace Detail {
// Subscribes with a callback that completes the wait (a null error) or fails it, then waits
// until it is completed or the token is canceled, and ends the subscription.
using Completer = std::function<void(std::exception_ptr)>;
Task<void> AwaitSubscription(std::function<Platform::Rx::Disposable(Completer)> subscribe,
                             CancellationToken token);
// The InvalidOperationException of a stream that ended without a matching value.
std::exception_ptr NoMatchingElement();
}  // namespace Detail

// Completes when `observable` delivers a value for which `predicate` holds (the value delivered
// at subscription included); fails with InvalidOperationException "Sequence contains no matching
// element." when the stream completes first, and with the stream's error.
template <class T, class P>
Task<void> WaitFor(Platform::Rx::Observable<T> observable, P predicate, CancellationToken token) {
    auto subscribe = [observable, predicate](Detail::Completer done) mutable {
        return observable.Subscribe(Platform::Rx::Observer<T>(
            [done, predicate](const T& value) mutable {
                if (predicate(value)) done(nullptr);
            },
            [done](const std::exception_ptr& error) { done(error); },
            [done] { done(Detail::NoMatchingElement()); }));
    };
    return Detail::AwaitSubscription(std::move(subscribe), std::move(token));
}

// Completes at the next value `observable` delivers (at once for one that delivers its current
// value at subscription).
template <class T>
Task<void> WaitFor(Platform::Rx::Observable<T> observable, CancellationToken token) {
    return WaitFor(
        std::move(observable), [](const T&) { return true; }, std::move(token));
}

// Completes at once when the property has a value for which `predicate` holds, else at the first
// later value for which it holds.
template <class T, class P>
Task<void> WaitFor(std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<T>> property,
                   P predicate, CancellationToken token) {
    Platform::Rx::Observable<T> values(std::move(property));
    return WaitFor(std::move(values), std::move(predicate), std::move(token));
}

// Completes when the flow is complete (at once when it already is).
Task<void> WaitFor(std::shared_ptr<IOnboardingFlowController> onboardingFlowController,
                   CancellationToken token);
// Complete when the scene is wanted (ShouldBeLoaded true), or not wanted; at once when it holds.
Task<void> WaitForSceneLoaded(std::shared_ptr<SceneManagement::IScene> scene,
                              CancellationToken token);
Task<void> WaitForSceneUnloaded(std::shared_ptr<SceneManagement::IScene> scene,
                                CancellationToken token);
// Completes at the first Update point, from the next frame's on, at which no pop-up is open on
// any layer.
Task<void> WaitForNoPopUps(
    std::shared_ptr<SceneManagement::PopUpSceneController> popUpSceneController,
    CancellationToken token);

// --- Sequences and guards ---

// Runs the steps one after another, each awaited before the next starts.
Task<void> Combine(std::vector<OnboardingPlainStep> steps);
// The same for token steps; before each step it ends canceled when the token is.
Task<void> Combine(std::vector<OnboardingStep> steps, CancellationToken token);
// Shows the anchor's object (when there is one), waits for `wait`, then hides the anchor's
// object (when there is one then). A cancellation of `wait` is absorbed (the object is hidden);
// any other failure leaves the object shown and reaches the caller.
Task<void> SetActiveWhile(SceneAnchor transform, OnboardingPlainStep wait);

// --- Races and joins ---
// Each runs its waiters on a token of its own, canceled when the caller's is, and started one
// after another in this call.

// Completes when the first waiter to end has completed, then cancels the others. When that first
// one failed (a cancellation included) the race fails with its error and the others go on.
Task<void> WaitForAny(std::vector<OnboardingStep> waiters);
Task<void> WaitForAny(CancellationToken cancellationToken, std::vector<OnboardingStep> waiters);
Task<void> WaitForAny(std::vector<OnboardingStep> waiters, CancellationToken cancellationToken);
// Completes when every waiter has completed, then cancels its own token; fails with the first
// failure, the others going on.
Task<void> WaitForAll(std::vector<OnboardingStep> waiters, CancellationToken cancellationToken);

// Runs `resetWaiter` on `cts`'s token; when it completes, cancels `cts`. A cancellation of the
// waiter ends this quietly; another failure reaches the task.
Task<void> CancelAfterWait(OnboardingStep resetWaiter, CancellationSource cts);
// Runs `completeWaiter` until it completes, starting it over whenever `resetWaiter` completes
// first: each attempt has a new source S, runs CancelAfterWait(resetWaiter, S) beside it (its
// failures are logged) and `completeWaiter` on S's token. An attempt whose complete waiter ends
// canceled cancels S (so its reset waiter stops too) and starts the next attempt; a completed one
// cancels S and finishes. A failure of the complete waiter other than a cancellation ends it.
Task<void> ResetOrCompleteAfterWait(OnboardingStep resetWaiter, OnboardingStep completeWaiter);

}  // namespace OnboardingHelpers

}  // namespace Qor::Onboarding
