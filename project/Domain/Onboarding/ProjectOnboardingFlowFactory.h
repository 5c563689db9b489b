#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/OnboardingFlowFactory.h"
#include "project/Domain/Onboarding/ProjectOnboardingConfig.h"

namespace Qor::Falvenor::Onboarding {

// The game's onboarding flows: none. No install step of the default start-up makes this
// factory; an onboarding wired with it starts no flow and leaves every saved flow record alone.
//   Create(saved records)      an empty sequence, whatever the records
//   GetIsAutoCompleted(id)     ArgumentOutOfRangeException for "id", "Could not find auto
//                              complete condition for id <id>"
//   GetOnboardingFlowSteps(id) ArgumentOutOfRangeException for "id", "Could not find onboarding
//                              flow for id <id>"
class ProjectOnboardingFlowFactory final : public Qor::Onboarding::OnboardingFlowFactory {
public:
    explicit ProjectOnboardingFlowFactory(std::shared_ptr<const ProjectOnboardingConfig> config =
                                              std::make_shared<const ProjectOnboardingConfig>());

    FlowList Create(const Qor::Onboarding::OnboardingFlowSaveDataMap& saveData) override;
    std::function<bool()> GetIsAutoCompleted(const std::string& id) override;
    std::vector<Qor::Onboarding::OnboardingStep> GetOnboardingFlowSteps(
        const std::string& id) override;

    const std::shared_ptr<const ProjectOnboardingConfig>& Config() const noexcept { return config; }

private:
    std::shared_ptr<const ProjectOnboardingConfig> config;
};

}  // namespace Qor::Falvenor::Onboarding
