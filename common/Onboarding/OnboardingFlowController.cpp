/*
 * Drives a flow through its steps in one detached coroutine that Initialize launches and Dispose
 * cancels through the shared token. Progress lives in two reactive properties, the step index and
 * the completed flag, so observers learn of each finished step as it happens. Between waits the
 * run locks its weak pointer afresh and ends quietly once the flow is gone.
 */
#include "common/Onboarding/OnboardingFlowController.h"

#include <utility>

#include "platform/tasks/Forget.h"
#include "platform/tasks/Waits.h"

namespace Qor::Onboarding {

using Platform::Tasks::CancellationToken;
using Platform::Tasks::Task;

OnboardingFlowController::OnboardingFlowController(std::string id, std::int32_t currentStepIndex,
                                                   bool isCompleted,
                                                   std::function<bool()> isAutoCompleted,
                                                   std::vector<OnboardingStep> steps)
    : id(std::move(id)),
      isAutoCompleted(std::move(isAutoCompleted)),
      currentStepIndex(currentStepIndex),
      isCompleted(isCompleted),
      steps(std::move(steps)) {}

OnboardingFlowController::~OnboardingFlowController() = default;

void OnboardingFlowController::Initialize() {
    cancellationTokenSource.emplace();
    // weak_from_this needs a flow owned by a shared_ptr; otherwise the pointer is empty and the
    // run returns at its first check.
    Platform::Tasks::Forget(Run(weak_from_this(), cancellationTokenSource->Token()));
}

void OnboardingFlowController::Dispose() {
    if (cancellationTokenSource) cancellationTokenSource->Cancel();
}

Task<void> OnboardingFlowController::Run(std::weak_ptr<OnboardingFlowController> weak,
                                         CancellationToken token) {
    {
        const auto self = weak.lock();
        if (!self || self->isCompleted.Value()) co_return;
        // An empty condition counts as not auto-completed.
        if (self->isAutoCompleted && self->isAutoCompleted()) {
            self->isCompleted.Set(true);
            co_return;
        }
    }
    co_await Platform::Tasks::NextFrame(token);  // a disposal here ends the run canceled
    if (const auto self = weak.lock()) {
        self->onStartedEvent.OnNext(Platform::Rx::Unit{});
    } else {
        co_return;
    }
    for (;;) {
        token.ThrowIfCancellationRequested();
        // Declared outside the inner block so the copied callable outlives its own task, while the
        // strong reference is dropped before the wait.
        OnboardingStep step;
        {
            const auto self = weak.lock();
            if (!self) co_return;
            const std::int32_t index = self->currentStepIndex.Value();
            if (index < 0) {  // a damaged record: run the flow from its first step
                self->currentStepIndex.Set(0);
                continue;
            }
            // With 3 steps, a saved index of 3 or more leaves the loop without running anything,
            // and the flow is then marked complete.
            if (static_cast<std::size_t>(index) >= self->steps.size()) break;
            step = self->steps[static_cast<std::size_t>(index)];
        }
        Task<void> running = step(token);
        co_await running;
        const auto self = weak.lock();
        if (!self) co_return;
        // Reached only when the step succeeded, since a failed or canceled step throws out of the
        // await above.
        self->currentStepIndex.Set(self->currentStepIndex.Value() + 1);
    }
    if (const auto self = weak.lock()) self->isCompleted.Set(true);
}

}  // namespace Qor::Onboarding
