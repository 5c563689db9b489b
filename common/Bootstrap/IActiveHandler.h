#pragma once
#include "platform/tasks/Task.h"

namespace Qor::Bootstrapping {

// What start-up needs of the scenes framework's show-and-hide handler (ActiveHandler): the
// component on the loading scene's first root object that hides it. SetActiveAsync(false, false)
// plays the hide animation while the object is active and deactivates the object when it ends
// (at once without an animation or when the object is inactive); the task completes when that is
// done, or at once when the object is already hidden. It does not fail by itself.
class IActiveHandler {
public:
    virtual ~IActiveHandler() = default;
    virtual Platform::Tasks::Task<void> SetActiveAsync(bool value, bool skip) = 0;

protected:
    IActiveHandler() = default;
    IActiveHandler(const IActiveHandler&) = default;
    IActiveHandler& operator=(const IActiveHandler&) = default;
};

}  // namespace Qor::Bootstrapping
