#pragma once
#include <memory>
#include <vector>

#include "common/ActionSequences/IActionSequence.h"

namespace Qor::ActionSequences {

// The sequence the manager hands out (see IActionSequence).
//
// Run: for each step from 0 up and each of its sub-steps from 0 up, the sub-step's callbacks
// run in insertion order, then its task functions are called in insertion order and the run
// waits until all of their tasks have completed (an empty sub-step at once). A failing task
// ends the run with its error once the others of its sub-step have ended.
// Reset empties every sub-step and keeps the steps and sub-steps, so a reused sequence keeps its
// shape. A negative index is an ArgumentOutOfRangeException "index" / "subIndex".
class ActionSequence final : public IActionSequence {
public:
    int Count(int index) override;
    IActionSequence& Insert(int index, int subIndex, TaskFunction task) override;
    IActionSequence& InsertCallback(int index, int subIndex, Callback action) override;

    // Runs the sequence held by `self` (kept alive by the run).
    static Platform::Tasks::Task<void> Run(std::shared_ptr<ActionSequence> self);
    void Reset();

    int StepCount() const noexcept { return static_cast<int>(tasks.size()); }

private:
    void Extend(int index, int subIndex);

    std::vector<std::vector<std::vector<TaskFunction>>> tasks;
    std::vector<std::vector<std::vector<Callback>>> actions;
    std::vector<std::vector<int>> counts;
    std::vector<Platform::Tasks::Task<void>> tasksToRun;
};

}  // namespace Qor::ActionSequences
