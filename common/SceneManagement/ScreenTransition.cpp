/*
 * Runs one screen transition at a time as a coroutine with three waits: the covering phase, the
 * delays and the uncovering phase. The Mark methods complete the source the coroutine is waiting
 * on, so a presenter's calls drive it forward. The coroutine holds the object only weakly across
 * its waits, so destroying the transition can cancel the pending task. isTransitioning guards the
 * whole run, while delaysStarted closes the list of delays.
 */
#include "common/SceneManagement/ScreenTransition.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::SceneManagement {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

Task<void> ScreenTransition::OpenTransition(OpenDelay openDelay) {
    // This method is not a coroutine, so the exception reaches the caller directly instead of
    // being stored in the returned task.
    if (isTransitioning.Value())
        throw Platform::InvalidOperationException("Transition is already in progress.");
    isTransitioning.Set(true);
    delays.push_back(std::move(openDelay));
    return Run(weak_from_this());
}

Task<void> ScreenTransition::Run(std::weak_ptr<ScreenTransition> weak) {
    Task<void> started;
    {
        auto self = weak.lock();
        if (!self) co_return;
        // The source must exist before the flag rises, because a subscriber may mark the phase
        // completed from inside Set; the task taken here is then already done and the wait below
        // passes.
        if (!self->startTransitionCompletionSource) self->startTransitionCompletionSource.emplace();
        started = self->startTransitionCompletionSource->Task();
        self->isStartTransitionActive.Set(true);
    }
    co_await started;  // canceled when the transition is destroyed first

    Task<void> delaysDone;
    {
        auto self = weak.lock();
        if (!self) co_return;
        // Raised before the first call, so a delay that itself calls AddDelay cannot grow the list
        // being walked.
        self->delaysStarted = true;
        for (std::size_t i = 0; i < self->delays.size(); ++i) {
            OpenDelay delay = self->delays[i];
            // An empty delay counts as already finished.
            self->delayTasks.push_back(delay ? delay() : Platform::Tasks::CompletedTask());
        }
        delaysDone = Platform::Tasks::WhenAll(self->delayTasks);
    }
    co_await delaysDone;

    Task<void> completed;
    {
        auto self = weak.lock();
        if (!self) co_return;
        self->delays.clear();
        self->delayTasks.clear();
        self->delaysStarted = false;
        if (!self->completeTransitionCompletionSource)
            self->completeTransitionCompletionSource.emplace();
        completed = self->completeTransitionCompletionSource->Task();
        self->isCompleteTransitionActive.Set(true);
    }
    co_await completed;
    if (auto self = weak.lock()) self->isTransitioning.Set(false);
}

void ScreenTransition::AddDelay(OpenDelay openDelay) {
    if (!isTransitioning.Value())
        throw Platform::InvalidOperationException("Cannot add delay when not transitioning.");
    if (delaysStarted) return;  // too late to be awaited
    delays.push_back(std::move(openDelay));
}

namespace {
// Ends at the first false value of the flag; canceled when the flag's transition is destroyed
// first (its subscriber, which holds the completion, goes with it).
Task<void> FirstFalse(Platform::Rx::IReadOnlyReactiveProperty<bool>* flag) {
    CompletionSource<> done;
    Platform::Rx::Disposable subscription = flag->Subscribe([done](bool value) mutable {
        if (!value) done.TrySetResult();
    });
    Task<void> ended = done.Task();
    done = CompletionSource<>();  // only the subscriber holds the completion now
    co_await ended;
}
}  // namespace

Task<void> ScreenTransition::AwaitTransitionCompletion() {
    if (!isTransitioning.Value())
        throw Platform::InvalidOperationException(
            "Cannot await transition when not transitioning.");
    return FirstFalse(&isTransitioning);
}

void ScreenTransition::MarkStartTransitionCompleted() {
    if (startTransitionCompletionSource) {
        // The member is emptied before the result is set, since that resumes Run, which may reach
        // its end and let a new OpenTransition store a fresh source here; a later reset would
        // destroy it.
        CompletionSource<> source = std::move(*startTransitionCompletionSource);
        startTransitionCompletionSource.reset();
        source.TrySetResult();
    }
    isStartTransitionActive.Set(false);
}

void ScreenTransition::MarkCompleteTransitionCompleted() {
    // With no source waiting, only the flag changes, and the mark is not remembered for a later
    // phase.
    if (completeTransitionCompletionSource) {
        CompletionSource<> source = std::move(*completeTransitionCompletionSource);
        completeTransitionCompletionSource.reset();
        source.TrySetResult();
    }
    isCompleteTransitionActive.Set(false);
}

}  // namespace Qor::SceneManagement
