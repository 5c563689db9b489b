/*
 * Collects a frame's entries in one list, sorts that list by priority onto the back of a waiting
 * deque, and starts the front entry on each RunNext.
 */
#include "common/ActionQueue/SequentialActionQueue.h"

#include <algorithm>

namespace Qor::ActionQueues {

void SequentialActionQueue::AddToBatch(int priority, Entry entry) {
    enqueuedPrioritizedTasksThisFrame.push_back(BatchEntry{priority, std::move(entry)});
}

void SequentialActionQueue::ResolveBatch() {
    // Swapping leaves the member batch empty and lets both vectors keep their capacity from frame
    // to frame.
    std::swap(resolving, enqueuedPrioritizedTasksThisFrame);
    // Stable: equal priorities keep their order of arrival, however many there are.
    std::stable_sort(
        resolving.begin(), resolving.end(),
        [](const BatchEntry& a, const BatchEntry& b) { return a.priority < b.priority; });
    for (BatchEntry& waiting : resolving) enqueuedTasks.push_back(std::move(waiting.entry));
    resolving.clear();
}

Platform::Tasks::Task<void> SequentialActionQueue::RunNext() {
    Entry entry = std::move(enqueuedTasks.front());
    enqueuedTasks.pop_front();
    // Taken before Run, whose work may destroy this queue; Recycle must then not be called.
    const Platform::Tasks::CancellationToken alive = AliveToken();
    Platform::Tasks::Task<void> running = Run(entry);
    if (!alive.IsCancellationRequested()) Recycle(std::move(entry));
    return running;
}

}  // namespace Qor::ActionQueues
