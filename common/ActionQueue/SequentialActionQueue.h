#pragma once
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "common/ActionQueue/ActionQueueBase.h"

namespace Qor::ActionQueues {

// Runs one entry at a time, each to its end. At the post-late-update point of a frame the
// frame's batch is ordered by priority (ascending) and, among equal priorities, by arrival, and
// appended behind the entries still waiting from earlier frames: work queued in a later frame
// never overtakes work of an earlier frame, whatever its priority.
//
// An entry whose work fails (raises an error, or returns a task that faults or is canceled)
// hands that outcome to its own task; the queue goes on with the next entry.
class SequentialActionQueue final : public ActionQueueBase {
public:
    SequentialActionQueue() : SequentialActionQueue({}, nullptr) {}
    // `isQueueBlockedExternal` may be null (never blocked from outside).
    SequentialActionQueue(
        std::vector<std::shared_ptr<IActionQueue>> prioritizedQueues,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isQueueBlockedExternal)
        : ActionQueueBase(std::move(prioritizedQueues), std::move(isQueueBlockedExternal)) {}

    // Entries resolved and not yet started.
    std::size_t WaitingCount() const noexcept { return enqueuedTasks.size(); }

private:
    struct BatchEntry {
        int priority;
        Entry entry;
    };

    void AddToBatch(int priority, Entry entry) override;
    bool IsBatchEmpty() const override { return enqueuedPrioritizedTasksThisFrame.empty(); }
    void ResolveBatch() override;
    bool HasWaitingEntries() const override { return !enqueuedTasks.empty(); }
    Platform::Tasks::Task<void> RunNext() override;

    std::deque<Entry> enqueuedTasks;
    std::vector<BatchEntry> enqueuedPrioritizedTasksThisFrame;  // in arrival order
    std::vector<BatchEntry> resolving;                          // reused by ResolveBatch
};

}  // namespace Qor::ActionQueues
