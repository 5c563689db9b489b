#pragma once
#include <functional>

#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/tasks/Task.h"

namespace Qor::SceneManagement {

// A transition that covers the screen while scene work runs and uncovers it afterwards.
class IScreenTransition {
public:
    using OpenDelay = std::function<Platform::Tasks::Task<void>()>;

    virtual ~IScreenTransition() = default;

    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsStartTransitionActive() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsCompleteTransitionActive() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsTransitioning() = 0;
    // Covers, runs `openDelay` (and the delays added meanwhile), uncovers.
    virtual Platform::Tasks::Task<void> OpenTransition(OpenDelay openDelay) = 0;
    virtual void AddDelay(OpenDelay openDelay) = 0;
    virtual Platform::Tasks::Task<void> AwaitTransitionCompletion() = 0;
    virtual void MarkStartTransitionCompleted() = 0;
    virtual void MarkCompleteTransitionCompleted() = 0;

protected:
    IScreenTransition() = default;
};

}  // namespace Qor::SceneManagement
