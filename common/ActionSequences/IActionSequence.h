#pragma once
#include <functional>

#include "platform/tasks/Task.h"

namespace Qor::ActionSequences {

// A timeline of steps (by index, run in ascending order), each a list of sub-steps (ascending);
// a sub-step runs its callbacks, then starts all of its tasks together and waits for all of them
// before the next sub-step begins. Naming a step or sub-step makes it exist (with the empty ones
// before it). Indices are 0 or above.
class IActionSequence {
public:
    using TaskFunction = std::function<Platform::Tasks::Task<void>()>;
    using Callback = std::function<void()>;

    virtual ~IActionSequence() = default;

    // How many sub-steps step `index` holds: one more than the last of its sub-steps that has a
    // task or a callback, 0 when none has.
    virtual int Count(int index) = 0;
    // Adds a function that starts a task when called to sub-step `subIndex` of step `index`.
    virtual IActionSequence& Insert(int index, int subIndex, TaskFunction task) = 0;
    virtual IActionSequence& InsertCallback(int index, int subIndex, Callback action) = 0;
};

}  // namespace Qor::ActionSequences
