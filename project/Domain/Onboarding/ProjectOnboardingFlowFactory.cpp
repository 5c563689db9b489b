/*
 * Answers for a game without onboarding flows: listing flows succeeds with an empty result, while
 * asking about a particular id throws.
 */
#include "project/Domain/Onboarding/ProjectOnboardingFlowFactory.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Onboarding {

// Leaving the argument out supplies a default configuration, but an explicit null is rejected.
ProjectOnboardingFlowFactory::ProjectOnboardingFlowFactory(
    std::shared_ptr<const ProjectOnboardingConfig> config)
    : config(Platform::NotNull(std::move(config), "config")) {}

ProjectOnboardingFlowFactory::FlowList ProjectOnboardingFlowFactory::Create(
    const Qor::Onboarding::OnboardingFlowSaveDataMap&) {
    return {};
}

// The exception comes from this call itself, so no condition is ever handed back to evaluate
// later.
std::function<bool()> ProjectOnboardingFlowFactory::GetIsAutoCompleted(const std::string& id) {
    throw Platform::ArgumentOutOfRangeException(
        "id", "Could not find auto complete condition for id " + id);
}

std::vector<Qor::Onboarding::OnboardingStep> ProjectOnboardingFlowFactory::GetOnboardingFlowSteps(
    const std::string& id) {
    throw Platform::ArgumentOutOfRangeException("id",
                                                "Could not find onboarding flow for id " + id);
}

}  // namespace Qor::Falvenor::Onboarding
