#include "common/SceneManagement/ScreenTransition.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/rx/Disposable.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::SceneManagement {

using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

Task<void> ScreenTransition::OpenTransition(OpenDelay openDelay) {
    if (isTransitioning.Value())
        throw Platform::InvalidOperationException("Transition is already in progress.");
    isTransitioning.Set(true);
    delays.push_back(std::move(openDelay));
    return Run(shared_from_this());
}

Task<void> ScreenTransition::Run(std::shared_ptr<ScreenTransition> self) {
    if (!self->startTransitionCompletionSource) self->startTransitionCompletionSource.emplace();
    Task<void> started = self->startTransitionCompletionSource->Task();
    self->isStartTransitionActive.Set(true);
    co_await started;

    self->delaysStarted = true;
    for (std::size_t i = 0; i < self->delays.size(); ++i) {
        OpenDelay delay = self->delays[i];
        self->delayTasks.push_back(delay ? delay() : Platform::Tasks::CompletedTask());
    }
    std::vector<Task<void>> running = self->delayTasks;
    Platform::Tasks::Task<void> delaysDone = Platform::Tasks::WhenAll(std::move(running));
    co_await delaysDone;
    self->delays.clear();
    self->delayTasks.clear();
    self->delaysStarted = false;

    if (!self->completeTransitionCompletionSource)
        self->completeTransitionCompletionSource.emplace();
    Task<void> completed = self->completeTransitionCompletionSource->Task();
    self->isCompleteTransitionActive.Set(true);
    co_await completed;
    self->isTransitioning.Set(false);
}

void ScreenTransition::AddDelay(OpenDelay openDelay) {
    if (!isTransitioning.Value())
        throw Platform::InvalidOperationException("Cannot add delay when not transitioning.");
    if (delaysStarted) return;  // too late to be awaited
    delays.push_back(std::move(openDelay));
}

namespace {
Task<void> FirstFalse(Platform::Rx::IReadOnlyReactiveProperty<bool>* flag,
                      std::shared_ptr<ScreenTransition> keep) {
    CompletionSource<> done;
    Platform::Rx::Disposable subscription = flag->Subscribe([done](bool value) mutable {
        if (!value) done.TrySetResult();
    });
    co_await done.Task();
    static_cast<void>(keep);
}
}  // namespace

Task<void> ScreenTransition::AwaitTransitionCompletion() {
    if (!isTransitioning.Value())
        throw Platform::InvalidOperationException(
            "Cannot await transition when not transitioning.");
    return FirstFalse(&isTransitioning, shared_from_this());
}

void ScreenTransition::MarkStartTransitionCompleted() {
    if (startTransitionCompletionSource) {
        CompletionSource<> source = std::move(*startTransitionCompletionSource);
        startTransitionCompletionSource.reset();
        source.TrySetResult();
    }
    isStartTransitionActive.Set(false);
}

void ScreenTransition::MarkCompleteTransitionCompleted() {
    if (completeTransitionCompletionSource) {
        CompletionSource<> source = std::move(*completeTransitionCompletionSource);
        completeTransitionCompletionSource.reset();
        source.TrySetResult();
    }
    isCompleteTransitionActive.Set(false);
}

}  // namespace Qor::SceneManagement
