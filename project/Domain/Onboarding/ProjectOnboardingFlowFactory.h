#pragma once
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/ContainerFactory.h"
#include "common/Initalizables/Object.h"
#include "project/Domain/Onboarding/ProjectOnboardingConfig.h"

namespace Qor::Falvenor::Onboarding {

// The game's onboarding flows: none. No install step makes this factory; an onboarding wired
// with it starts no flow and leaves every saved flow record alone.
//   Create(saved records)      an empty sequence, whatever the records
//   GetIsAutoCompleted(id)     ArgumentOutOfRangeException for "id", "Could not find auto
//                              complete condition for id <id>"
//   GetOnboardingFlowSteps(id) ArgumentOutOfRangeException for "id", "Could not find onboarding
//                              flow for id <id>"
class ProjectOnboardingFlowFactory final : public Bootstrapping::ContainerFactory {
public:
    explicit ProjectOnboardingFlowFactory(std::shared_ptr<const ProjectOnboardingConfig> config =
                                              std::make_shared<const ProjectOnboardingConfig>());

    // The flows to run for the saved records (of any record map): never any.
    template <class SavedFlows>
    std::vector<std::shared_ptr<Object>> Create(const SavedFlows&) const {
        return {};
    }
    std::shared_ptr<Object> GetIsAutoCompleted(const std::string& id) const;
    std::shared_ptr<Object> GetOnboardingFlowSteps(const std::string& id) const;

    const std::shared_ptr<const ProjectOnboardingConfig>& Config() const noexcept { return config; }

private:
    std::shared_ptr<const ProjectOnboardingConfig> config;
};

}  // namespace Qor::Falvenor::Onboarding
