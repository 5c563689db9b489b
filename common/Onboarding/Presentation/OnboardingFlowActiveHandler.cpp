/*
 * Forwards one flow's completion to an animated show/hide handler, subscribing anew for each model
 * it is given.
 */
#include "common/Onboarding/Presentation/OnboardingFlowActiveHandler.h"

#include "common/Animations/ActiveHandler.h"

namespace Qor::Onboarding::Presentation {

OnboardingFlowActiveHandler::~OnboardingFlowActiveHandler() = default;

void OnboardingFlowActiveHandler::SetActiveHandler(ActiveAnimations::ActiveHandler* handler) {
    activeHandler = handler ? Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>(*handler)
                            : Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler>();
}

void OnboardingFlowActiveHandler::OnModelChanged(
    const std::shared_ptr<OnboardingFlowDictionary>& model) {
    const std::shared_ptr<IOnboardingFlowController> flow = model->At(requiredOnboardingFlow);
    ModelSubscriptions().Add(flow->IsCompleted().Subscribe([this](bool completed) {
        // The weak reference is resolved at each value, so a handler that is gone is passed over.
        // With activateOnCompletion false, completed = false gives SetActive(true).
        if (auto* handler = activeHandler.Get())
            handler->SetActive(completed == activateOnCompletion);
    }));
}

}  // namespace Qor::Onboarding::Presentation
