#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "common/SceneManagement/IScreenTransition.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::SceneManagement {

// The state machine of a screen transition: idle -> covering (the start phase, until
// MarkStartTransitionCompleted) -> running the delays -> uncovering (the complete phase, until
// MarkCompleteTransitionCompleted) -> idle. A presenter plays each phase and marks it completed.
//
// OpenTransition(f): "Transition is already in progress." (InvalidOperationException) while one
// runs, the running one unaffected. Otherwise IsTransitioning turns true, the start phase begins
// (IsStartTransitionActive true) and waits to be marked; then every delay (f, and those added
// with AddDelay until then, in order) is called and all their tasks are awaited; the delays are
// forgotten; the complete phase begins and waits to be marked; IsTransitioning turns false and
// the task ends. Marking a phase resumes the transition at once, before the phase's flag falls.
// A delay that fails fails the transition's task: the flags stay as they were then and the
// transition stays in progress. A delay added while the delays run is not awaited and is dropped.
//
// Make it with std::make_shared and keep it while it runs: a transition destroyed mid-way ends
// its OpenTransition task canceled.
class ScreenTransition final : public IScreenTransition,
                               public std::enable_shared_from_this<ScreenTransition> {
public:
    ScreenTransition() = default;

    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsStartTransitionActive() override {
        return isStartTransitionActive;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsCompleteTransitionActive() override {
        return isCompleteTransitionActive;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsTransitioning() override {
        return isTransitioning;
    }

    Platform::Tasks::Task<void> OpenTransition(OpenDelay openDelay) override;
    // InvalidOperationException "Cannot add delay when not transitioning." while idle.
    void AddDelay(OpenDelay openDelay) override;
    // Ends at the first false value of IsTransitioning; InvalidOperationException "Cannot await
    // transition when not transitioning." while idle.
    Platform::Tasks::Task<void> AwaitTransitionCompletion() override;
    void MarkStartTransitionCompleted() override;
    void MarkCompleteTransitionCompleted() override;

private:
    static Platform::Tasks::Task<void> Run(std::weak_ptr<ScreenTransition> self);

    std::optional<Platform::Tasks::CompletionSource<>> startTransitionCompletionSource;
    std::optional<Platform::Tasks::CompletionSource<>> completeTransitionCompletionSource;
    Platform::Rx::ReactiveProperty<bool> isStartTransitionActive{false};
    Platform::Rx::ReactiveProperty<bool> isCompleteTransitionActive{false};
    Platform::Rx::ReactiveProperty<bool> isTransitioning{false};
    std::vector<OpenDelay> delays;
    std::vector<Platform::Tasks::Task<void>> delayTasks;
    bool delaysStarted = false;
};

}  // namespace Qor::SceneManagement
