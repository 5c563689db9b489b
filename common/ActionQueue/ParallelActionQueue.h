#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "common/ActionQueue/ActionQueueBase.h"

namespace Qor::ActionQueues {

// Runs all waiting entries of one priority together and the priorities one after another, the
// lowest first. At the post-late-update point of a frame the frame's batch joins the entries
// still waiting, sorted across frames: a group queued later with a lower priority runs before
// groups that still wait from earlier frames. A priority that already waits from an earlier
// frame takes the new entries into its group (behind the earlier ones), so they run together.
//
// The queue waits until every entry of the running group has ended, whatever its outcome; a
// failing entry hands its failure to its own task only.
class ParallelActionQueue final : public ActionQueueBase {
public:
    ParallelActionQueue() : ParallelActionQueue({}, nullptr) {}
    ParallelActionQueue(
        std::vector<std::shared_ptr<IActionQueue>> prioritizedQueues,
        std::shared_ptr<Platform::Rx::IReadOnlyReactiveProperty<bool>> isQueueBlockedExternal)
        : ActionQueueBase(std::move(prioritizedQueues), std::move(isQueueBlockedExternal)) {}

    // Groups resolved and not yet started.
    std::size_t WaitingGroupCount() const noexcept { return enqueuedTasks.size(); }

private:
    using Group = std::vector<Entry>;

    void AddToBatch(int priority, Entry entry) override;
    bool IsBatchEmpty() const override { return enqueuedPrioritizedTasksThisFrame.empty(); }
    void ResolveBatch() override;
    bool HasWaitingEntries() const override { return !enqueuedTasks.empty(); }
    Platform::Tasks::Task<void> RunNext() override;
    Group TakeGroupList();

    std::map<int, Group> enqueuedTasks;
    std::map<int, Group> enqueuedPrioritizedTasksThisFrame;
    std::vector<Group> enqueueActionListPool;
};

}  // namespace Qor::ActionQueues
