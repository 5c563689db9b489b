/*
 * Builds flows from saved records and keeps them by id, so that Dispose can later cancel the ones
 * that were started. The saved map is only read: progress made by a flow does not reach its record
 * from here.
 */
#include "common/Onboarding/OnboardingFlowFactory.h"

#include <utility>

namespace Qor::Onboarding {

OnboardingFlowFactory::~OnboardingFlowFactory() = default;

void OnboardingFlowFactory::Dispose() {
    for (const auto& [id, flow] : onboardingFlows)
        if (flow && flow->HasStarted()) flow->Dispose();
    onboardingFlows.Clear();
}

std::shared_ptr<OnboardingFlowController> OnboardingFlowFactory::CreateFlow(
    const std::string& id, const OnboardingFlowSaveDataMap& saveData) {
    std::shared_ptr<OnboardingFlowSaveData> record;
    // A null record under a known id is treated like a missing one, so the flow starts at step 0.
    if (!saveData.TryGetValue(id, record) || !record) {
        record = std::make_shared<OnboardingFlowSaveData>();
        record->Id = id;
    }
    std::function<bool()> condition = GetIsAutoCompleted(id);
    std::vector<OnboardingStep> steps = GetOnboardingFlowSteps(id);
    auto flow = std::make_shared<OnboardingFlowController>(
        id, record->CurrentStepIndex, record->IsCompleted, std::move(condition), std::move(steps));
    onboardingFlows.Add(id, flow);
    return flow;
}

}  // namespace Qor::Onboarding
