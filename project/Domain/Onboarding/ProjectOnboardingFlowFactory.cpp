#include "project/Domain/Onboarding/ProjectOnboardingFlowFactory.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace Qor::Falvenor::Onboarding {

ProjectOnboardingFlowFactory::ProjectOnboardingFlowFactory(
    std::shared_ptr<const ProjectOnboardingConfig> config)
    : config(Platform::NotNull(std::move(config), "config")) {}

std::shared_ptr<Object> ProjectOnboardingFlowFactory::GetIsAutoCompleted(
    const std::string& id) const {
    throw Platform::ArgumentOutOfRangeException(
        "id", "Could not find auto complete condition for id " + id);
}

std::shared_ptr<Object> ProjectOnboardingFlowFactory::GetOnboardingFlowSteps(
    const std::string& id) const {
    throw Platform::ArgumentOutOfRangeException("id",
                                                "Could not find onboarding flow for id " + id);
}

}  // namespace Qor::Falvenor::Onboarding
