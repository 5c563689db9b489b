#pragma once
#include <memory>
#include <vector>

#include "common/Bootstrap/Forward.h"
#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::Bootstrapping {

// One unit of start-up work in a tree of bootstrappers. CompletedTask and Progress are for
// everyone; the other operations are for the framework (the runner, the scene bootstrapper and
// the Bootstrapper base).
class IBootstrapper : public virtual Object {
public:
    // Completes when the current run has completed successfully. A task obtained before a Reset
    // belongs to the run before it: if that run had not completed, the task ends canceled.
    virtual Platform::Tasks::Task<void> CompletedTask() const = 0;
    // From 0 to 1.
    virtual Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() = 0;

    virtual bool IsCompleted() const = 0;
    // True when this bootstrapper, or any in its tree, may never time out.
    virtual bool NeverTimeout() const = 0;
    virtual void Reset() = 0;
    virtual Platform::Tasks::Task<void> Run(std::shared_ptr<BootstrappingContainer> container,
                                            Platform::Tasks::CancellationToken token) = 0;
    // The bootstrappers nested in this one, in order (for progress, the never-time-out flag and
    // reset; the bootstrapper's own run decides when to run them).
    virtual std::vector<std::shared_ptr<IBootstrapper>> GetNestedBootstrappers() const = 0;
};

}  // namespace Qor::Bootstrapping
