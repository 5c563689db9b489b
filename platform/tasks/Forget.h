#pragma once
#include "platform/tasks/Task.h"

namespace Qor::Platform::Tasks {

// Detaches a task whose outcome nobody awaits: it goes on running, and if it fails its error is
// written once to the log (Log::Exception), when it fails (at once when it already has). A
// cancellation is quiet. Forgetting the same task again, through any copy, logs nothing more.
// An empty handle is ignored.
void Forget(Task<void> task);

}  // namespace Qor::Platform::Tasks
