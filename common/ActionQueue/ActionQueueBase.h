#pragma once
#include <memory>
#include <variant>
#include <vector>

#include "common/ActionQueue/IActionQueue.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CancellationSource.h"
#include "platform/tasks/CancellationToken.h"

namespace Qor::ActionQueues {

// An entry of asynchronous work. Run moves the work and its completion out of the entry, so the
// entry can be spawned again at once; a later use gets a new completion and never completes the
// task of an earlier one.
class EnqeuedTask final : public IActionQueue::IEnqeuedAction {
public:
    Platform::Tasks::Task<void> OnSpawned(IActionQueue::AsyncWork work);
    Platform::Tasks::Task<void> Run() override;

private:
    IActionQueue::AsyncWork work;
    Platform::Tasks::CompletionSource<> completionSource;
};

// An entry of a plain action; as EnqeuedTask.
class EnquedSyncAction final : public IActionQueue::IEnqeuedAction {
public:
    Platform::Tasks::Task<void> OnSpawned(IActionQueue::SyncWork work);
    Platform::Tasks::Task<void> Run() override;

private:
    IActionQueue::SyncWork work;
    Platform::Tasks::CompletionSource<> completionSource;
};

// What both queues share: the running, empty and blocked flags, the pools of entries, and the
// batch that gathers the entries of one frame until its post-late-update point.
//
// Blocking: the queue starts no entry while its outside blocking flag is true or any of its
// prioritized queues runs (IsRunning true); it starts the next one as soon as both are false.
//
// Lifetime: destroying the queue stops its run loop and its batch; entries still waiting are
// dropped and their tasks end canceled. Work already running goes on; its end is not observed.
class ActionQueueBase : public IActionQueue {
public:
    ~ActionQueueBase() override;
    ActionQueueBase(const ActionQueueBase&) = delete;
    ActionQueueBase& operator=(const ActionQueueBase&) = delete;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsRunning() override { return isRunning; }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsEmpty() override { return isEmpty; }
    // Whether the queue may not start its next entry (see Blocking).
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsQueueBlocked() { return isQueueBlocked; }

    // ArgumentNullException "work" for empty work.
    Platform::Tasks::Task<void> EnqueueTask(AsyncWork work, int priority) override;
    Platform::Tasks::Task<void> EnqueueAction(SyncWork work, int priority) override;

protected:
    // A waiting entry, of one of the two kinds; it goes back to its kind's pool after its run.
    using Entry = std::variant<std::unique_ptr<EnqeuedTask>, std::unique_ptr<EnquedSyncAction>>;

    // Runs the entry's work (IEnqeuedAction::Run).
    static Platform::Tasks::Task<void> Run(Entry& entry);

    ActionQueueBase(
        std::vector<std::shared_ptr<IActionQueue>> prioritizedQueues,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isQueueBlockedExternal);

    // Adds the entry to the current batch under its priority.
    virtual void AddToBatch(int priority, Entry entry) = 0;
    virtual bool IsBatchEmpty() const = 0;
    // Moves the batch's entries to the waiting entries.
    virtual void ResolveBatch() = 0;
    virtual bool HasWaitingEntries() const = 0;
    // Starts the next waiting entry (or group of entries) and returns the task that ends when it
    // has run. Only called while there are waiting entries.
    virtual Platform::Tasks::Task<void> RunNext() = 0;

    void Recycle(Entry entry);
    // Canceled when the queue is destroyed: work that ran inline may have destroyed it.
    Platform::Tasks::CancellationToken AliveToken() const { return alive.Token(); }

private:
    static Platform::Tasks::Task<void> ResolveAtPostLateUpdate(
        ActionQueueBase* self, Platform::Tasks::CancellationToken alive);
    static Platform::Tasks::Task<void> RunLoop(ActionQueueBase* self,
                                               Platform::Tasks::CancellationToken alive);
    void Spawned(int priority, Entry entry);
    void TryToRun();
    void UpdateBlocked();

    std::vector<std::shared_ptr<IActionQueue>> prioritizedQueues;
    std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isQueueBlockedExternal;
    Platform::Rx::ReactiveProperty<bool> isAnyPrioritizedQueueRunning{false};
    Platform::Rx::ReactiveProperty<bool> isQueueBlocked{false};
    Platform::Rx::ReactiveProperty<bool> isRunning{false};
    Platform::Rx::ReactiveProperty<bool> isEmpty{true};
    std::vector<std::unique_ptr<EnqeuedTask>> taskPool;
    std::vector<std::unique_ptr<EnquedSyncAction>> syncActionPool;
    bool batchOpen = false;
    Platform::Tasks::CancellationSource alive;
    Platform::Rx::CompositeDisposable flagSubscriptions;
};

}  // namespace Qor::ActionQueues
