/*
 * Ties its node's active state to one flow's completion: the flow is looked up by key at start,
 * and each completion value received switches the node, the first true also ending this component.
 */
#include "common/Onboarding/Presentation/ActivateObjectOnOnboardingFlowCompletion.h"

#include "platform/core/Exceptions.h"
#include "platform/engine/Node.h"

namespace Qor::Onboarding {

ActivateObjectOnOnboardingFlowCompletion::~ActivateObjectOnOnboardingFlowCompletion() = default;

void ActivateObjectOnOnboardingFlowCompletion::OnStart() {
    const auto& flows = Platform::NotNull(onboardingFlowControllers, "onboardingFlowControllers");
    const std::shared_ptr<IOnboardingFlowController> flow = flows->Value()->At(onboardingFlowKey);
    subscription = flow->IsCompleted().Subscribe([this](bool completed) {
        GetNode().SetActive(completed);
        if (completed) Destroy();
    });
}

// The callback captures this component, so it must not outlive it.
void ActivateObjectOnOnboardingFlowCompletion::OnDestroy() { subscription.Dispose(); }

}  // namespace Qor::Onboarding
