/*
 * Stores task functions and callbacks in tables indexed by step and sub-step, and plays them back
 * as one coroutine. The tables for tasks, actions and counts keep the same shape, because only
 * Extend grows them and Reset empties the innermost lists without shrinking the outer ones; the
 * loops can therefore use the size of one table to index the others.
 */
#include "common/ActionSequences/ActionSequence.h"

#include "platform/core/Exceptions.h"
#include "platform/tasks/WhenAll.h"

namespace Qor::ActionSequences {

void ActionSequence::Extend(int index, int subIndex) {
    if (index < 0) throw Platform::ArgumentOutOfRangeException("index");
    if (subIndex < 0) throw Platform::ArgumentOutOfRangeException("subIndex");
    const auto step = static_cast<std::size_t>(index);
    if (tasks.size() <= step) {
        tasks.resize(step + 1);
        actions.resize(step + 1);
        counts.resize(step + 1);
    }
    const auto sub = static_cast<std::size_t>(subIndex);
    if (tasks[step].size() <= sub) {
        tasks[step].resize(sub + 1);
        actions[step].resize(sub + 1);
        counts[step].resize(sub + 1, 0);
    }
}

// Asking also creates the step, through Extend. The scan goes from the back, so gaps count:
// sub-steps with 1, 0, 2 and 0 entries give 3.
int ActionSequence::Count(int index) {
    Extend(index, 0);
    const std::vector<int>& subSteps = counts[static_cast<std::size_t>(index)];
    for (std::size_t sub = subSteps.size(); sub > 0; --sub)
        if (subSteps[sub - 1] > 0) return static_cast<int>(sub);
    return 0;
}

IActionSequence& ActionSequence::Insert(int index, int subIndex, TaskFunction task) {
    Extend(index, subIndex);
    const auto step = static_cast<std::size_t>(index);
    const auto sub = static_cast<std::size_t>(subIndex);
    tasks[step][sub].push_back(std::move(task));
    // An empty function counts as well, so it still holds its sub-step although Run skips it.
    ++counts[step][sub];
    return *this;
}

IActionSequence& ActionSequence::InsertCallback(int index, int subIndex, Callback action) {
    Extend(index, subIndex);
    const auto step = static_cast<std::size_t>(index);
    const auto sub = static_cast<std::size_t>(subIndex);
    actions[step][sub].push_back(std::move(action));
    ++counts[step][sub];
    return *this;
}

Platform::Tasks::Task<void> ActionSequence::Run(std::shared_ptr<ActionSequence> self) {
    // By index throughout: a callback or task may add to the sequence while it runs.
    for (std::size_t step = 0; step < self->tasks.size(); ++step) {
        for (std::size_t sub = 0; sub < self->tasks[step].size(); ++sub) {
            for (std::size_t i = 0; i < self->actions[step][sub].size(); ++i) {
                // A copy, since the call may insert into this very list and reallocate it while
                // the function is still executing.
                const Callback action = self->actions[step][sub][i];
                if (action) action();
            }
            self->tasksToRun.clear();
            for (std::size_t i = 0; i < self->tasks[step][sub].size(); ++i) {
                const TaskFunction start = self->tasks[step][sub][i];
                if (start) self->tasksToRun.push_back(start());
            }
            if (self->tasksToRun.empty()) continue;
            Platform::Tasks::Task<void> all = Platform::Tasks::WhenAll(self->tasksToRun);
            co_await std::move(all);
        }
    }
}

// Run leaves its entries in place, so a sequence must pass through here before it is filled for
// another use.
void ActionSequence::Reset() {
    for (std::size_t step = 0; step < tasks.size(); ++step) {
        for (std::size_t sub = 0; sub < tasks[step].size(); ++sub) {
            tasks[step][sub].clear();
            actions[step][sub].clear();
            counts[step][sub] = 0;
        }
    }
    tasksToRun.clear();
}

}  // namespace Qor::ActionSequences
