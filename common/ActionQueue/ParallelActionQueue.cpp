/*
 * Gathers entries into one group per priority during a frame, merges those groups into the waiting
 * ones, and starts one whole group at a time. Both maps are ordered by key, so the first waiting
 * group is the one with the lowest priority. Emptied group vectors go through a pool, which lets
 * later batches reuse their capacity.
 */
#include "common/ActionQueue/ParallelActionQueue.h"

#include "platform/tasks/WhenAll.h"

namespace Qor::ActionQueues {

ParallelActionQueue::Group ParallelActionQueue::TakeGroupList() {
    if (enqueueActionListPool.empty()) return {};
    Group list = std::move(enqueueActionListPool.back());
    enqueueActionListPool.pop_back();
    list.clear();
    return list;
}

void ParallelActionQueue::AddToBatch(int priority, Entry entry) {
    auto group = enqueuedPrioritizedTasksThisFrame.find(priority);
    if (group == enqueuedPrioritizedTasksThisFrame.end())
        group = enqueuedPrioritizedTasksThisFrame.emplace(priority, TakeGroupList()).first;
    group->second.push_back(std::move(entry));
}

void ParallelActionQueue::ResolveBatch() {
    for (auto& [priority, group] : enqueuedPrioritizedTasksThisFrame) {
        auto waiting = enqueuedTasks.find(priority);
        if (waiting == enqueuedTasks.end()) {
            enqueuedTasks.emplace(priority, std::move(group));
        } else {
            // With two entries waiting at priority 5 and three more in the batch, the group
            // becomes five, the earlier two in front.
            for (Entry& entry : group) waiting->second.push_back(std::move(entry));
            group.clear();
            enqueueActionListPool.push_back(std::move(group));
        }
    }
    enqueuedPrioritizedTasksThisFrame.clear();
}

Platform::Tasks::Task<void> ParallelActionQueue::RunNext() {
    Group group = std::move(enqueuedTasks.begin()->second);
    enqueuedTasks.erase(enqueuedTasks.begin());
    // Taken before the first Run, because started work may destroy this queue; from then on this
    // local token tells whether members may still be used.
    const Platform::Tasks::CancellationToken alive = AliveToken();
    std::vector<Platform::Tasks::Task<void>> running;
    running.reserve(group.size());
    for (Entry& entry : group) {
        running.push_back(Run(entry));
        if (alive.IsCancellationRequested()) break;  // the queue is gone; drop the rest
    }
    if (alive.IsCancellationRequested()) return Platform::Tasks::CompletedTask();
    for (Entry& entry : group) Recycle(std::move(entry));
    group.clear();
    enqueueActionListPool.push_back(std::move(group));
    // Entries never fault their run task, so this ends when the last of them has ended.
    return Platform::Tasks::WhenAll(std::move(running));
}

}  // namespace Qor::ActionQueues
