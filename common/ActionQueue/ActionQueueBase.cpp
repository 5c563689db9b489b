/*
 * Collects enqueued work in a batch, hands the batch over at the frame's post-late-update point
 * and runs the waiting entries in one loop. Derived classes decide how entries are stored and
 * which come next, while this base owns the flags, the pools and the timing. The coroutines take
 * the queue as a raw pointer together with a token that is canceled on destruction. After a
 * suspension, or after work or a flag change that may have destroyed the queue, that token must be
 * checked before the pointer is used.
 */
#include "common/ActionQueue/ActionQueueBase.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::ActionQueues {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

namespace {

// Work and completion are taken by value, so the coroutine owns them once the entry is reused.
// Failures go into `done` and are not thrown, so one failing entry does not stop the run loop.
Task<void> Execute(IActionQueue::AsyncWork work, CompletionSource<> done) {
    Task<void> running;
    try {
        running = work();
    } catch (...) {
        done.TrySetException(std::current_exception());
        co_return;
    }
    // Work may return a default-constructed task, which has nothing to await; the caller gets an
    // exception instead.
    if (!running.IsValid()) {
        done.TrySetException(std::make_exception_ptr(
            Platform::InvalidOperationException("The enqueued work returned no task.")));
        co_return;
    }
    co_await running.Completion();
    if (running.IsCompletedSuccessfully())
        done.TrySetResult();
    else
        done.TrySetException(running.Exception());
}

// Waits until the flag reads false: at once when it already does. The flag must outlive the
// wait unless `token` is canceled first.
Task<void> WaitForFalse(Platform::Rx::IReadOnlyReactiveProperty<bool>* flag,
                        CancellationToken token) {
    if (!flag->Value()) co_return;
    // Whichever comes first, the flag turning false or the cancellation, completes the wait; the
    // Try calls let the later one pass without effect.
    CompletionSource<> released;
    Platform::Rx::Disposable subscription = flag->Subscribe([released](bool value) mutable {
        if (!value) released.TrySetResult();
    });
    auto registration = token.Register([released]() mutable { released.TrySetCanceled(); });
    co_await released.Task().Completion();
}

}  // namespace

Task<void> EnqeuedTask::OnSpawned(IActionQueue::AsyncWork spawnedWork) {
    work = std::move(spawnedWork);
    completionSource = CompletionSource<>();
    return completionSource.Task();
}

Task<void> EnqeuedTask::Run() {
    return Execute(std::move(work), std::exchange(completionSource, CompletionSource<>()));
}

Task<void> EnquedSyncAction::OnSpawned(IActionQueue::SyncWork spawnedWork) {
    work = std::move(spawnedWork);
    completionSource = CompletionSource<>();
    return completionSource.Task();
}

Task<void> EnquedSyncAction::Run() {
    // Work and completion move into locals first, so nothing of the entry is touched once the
    // action has started.
    IActionQueue::SyncWork action = std::move(work);
    CompletionSource<> done = std::exchange(completionSource, CompletionSource<>());
    try {
        action();
        done.TrySetResult();
    } catch (...) {
        done.TrySetException(std::current_exception());
    }
    return Platform::Tasks::CompletedTask();
}

ActionQueueBase::ActionQueueBase(
    std::vector<std::shared_ptr<IActionQueue>> queues,
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> external)
    : prioritizedQueues(std::move(queues)), isQueueBlockedExternal(std::move(external)) {
    for (const auto& queue : prioritizedQueues) {
        if (!queue) throw Platform::ArgumentNullException("prioritizedQueues");
        // One queue's change is not enough to decide, so the flag is recomputed over all of them.
        // If A and B run and A stops, the result is false || true, and this queue stays blocked
        // until B stops too.
        flagSubscriptions.Add(queue->IsRunning().Subscribe([this](bool) {
            bool any = false;
            for (const auto& other : prioritizedQueues) any = any || other->IsRunning().Value();
            isAnyPrioritizedQueueRunning.Set(any);
        }));
    }
    if (isQueueBlockedExternal)
        flagSubscriptions.Add(isQueueBlockedExternal->Subscribe([this](bool) { UpdateBlocked(); }));
    flagSubscriptions.Add(
        isAnyPrioritizedQueueRunning.Subscribe([this](bool) { UpdateBlocked(); }));
}

// The flag subscriptions capture this queue and end first; the cancellation then tells suspended
// coroutines not to use their pointer any more.
ActionQueueBase::~ActionQueueBase() {
    flagSubscriptions.Dispose();
    alive.Cancel();
}

void ActionQueueBase::UpdateBlocked() {
    const bool external = isQueueBlockedExternal && isQueueBlockedExternal->Value();
    isQueueBlocked.Set(external || isAnyPrioritizedQueueRunning.Value());
}

Task<void> ActionQueueBase::EnqueueTask(AsyncWork work, int priority) {
    if (!work) throw Platform::ArgumentNullException("work");
    std::unique_ptr<EnqeuedTask> entry;
    if (taskPool.empty()) {
        entry = std::make_unique<EnqeuedTask>();
    } else {
        entry = std::move(taskPool.back());
        taskPool.pop_back();
    }
    // The task must be taken before Spawned, which moves the entry away.
    Task<void> done = entry->OnSpawned(std::move(work));
    Spawned(priority, std::move(entry));
    return done;
}

Task<void> ActionQueueBase::EnqueueAction(SyncWork work, int priority) {
    if (!work) throw Platform::ArgumentNullException("work");
    std::unique_ptr<EnquedSyncAction> entry;
    if (syncActionPool.empty()) {
        entry = std::make_unique<EnquedSyncAction>();
    } else {
        entry = std::move(syncActionPool.back());
        syncActionPool.pop_back();
    }
    Task<void> done = entry->OnSpawned(std::move(work));
    Spawned(priority, std::move(entry));
    return done;
}

void ActionQueueBase::Spawned(int priority, Entry entry) {
    AddToBatch(priority, std::move(entry));
    isEmpty.Set(false);
    // Only the first entry of a batch schedules its resolving. Three calls in one frame add three
    // entries but start one coroutine.
    if (batchOpen) return;
    batchOpen = true;
    Platform::Tasks::Forget(ResolveAtPostLateUpdate(this, alive.Token()));
}

Task<void> ActionQueueBase::Run(Entry& entry) {
    return std::visit([](auto& kind) { return kind->Run(); }, entry);
}

void ActionQueueBase::Recycle(Entry entry) {
    if (auto* task = std::get_if<std::unique_ptr<EnqeuedTask>>(&entry))
        taskPool.push_back(std::move(*task));
    else
        syncActionPool.push_back(std::move(std::get<std::unique_ptr<EnquedSyncAction>>(entry)));
}

Task<void> ActionQueueBase::ResolveAtPostLateUpdate(ActionQueueBase* self,
                                                    CancellationToken alive) {
    try {
        Platform::Tasks::Task<void> postLateUpdate =
            Platform::Tasks::WaitForPhase(Platform::Tasks::FramePhase::PostLateUpdate, alive);
        co_await postLateUpdate;
    } catch (const Platform::OperationCanceledException&) {
        co_return;  // the queue is gone
    }
    // The queue may also have been destroyed after the phase was reached, so the token is checked
    // once more.
    if (alive.IsCancellationRequested()) co_return;
    // The batch is closed before any entry runs: work that enqueues more then opens a new batch
    // with its own resolving, instead of joining one that is already handed over.
    self->batchOpen = false;
    self->ResolveBatch();
    self->TryToRun();
}

void ActionQueueBase::TryToRun() {
    // The running flag also guards the loop, so there is one at a time. An active loop finds newly
    // resolved entries itself, because it looks for waiting ones before each run.
    if (isRunning.Value()) return;
    isRunning.Set(true);
    Platform::Tasks::Forget(RunLoop(this, alive.Token()));
}

Task<void> ActionQueueBase::RunLoop(ActionQueueBase* self, CancellationToken alive) {
    for (;;) {
        if (alive.IsCancellationRequested()) co_return;
        if (!self->HasWaitingEntries()) {
            // Subscribers are notified inside Set and may destroy the queue, hence the check
            // before the next flag is touched.
            self->isRunning.Set(false);
            if (alive.IsCancellationRequested()) co_return;
            // Entries enqueued since the last resolving still sit in the batch, so the queue can
            // be not running and yet not empty.
            self->isEmpty.Set(self->IsBatchEmpty());
            co_return;
        }
        self->isEmpty.Set(false);
        if (self->isQueueBlocked.Value()) {
            try {
                Platform::Tasks::Task<void> unblocked = WaitForFalse(&self->isQueueBlocked, alive);
                co_await unblocked;
            } catch (const Platform::OperationCanceledException&) {
                co_return;
            }
            if (alive.IsCancellationRequested()) co_return;
            continue;  // look again: the entries may have changed meanwhile
        }
        Task<void> running = self->RunNext();
        // Awaiting the completion makes the next entry or group start only after this one has
        // ended; the loop does not look at its outcome.
        co_await running.Completion();
    }
}

}  // namespace Qor::ActionQueues
