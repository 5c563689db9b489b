#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/ContainerFactory.h"
#include "common/Onboarding/IOnboardingFlowController.h"
#include "common/Onboarding/OnboardingFlowController.h"
#include "common/Onboarding/OnboardingFlowSaveData.h"
#include "common/Onboarding/OnboardingStep.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Onboarding {

// The game's source of onboarding flows. A game derives from it: its Create calls CreateFlow
// once per flow id it knows and returns those flows; GetIsAutoCompleted and
// GetOnboardingFlowSteps give a known flow's condition and steps.
class OnboardingFlowFactory : public Bootstrapping::ContainerFactory,
                              public Platform::Rx::IDisposable {
public:
    using FlowList = std::vector<std::shared_ptr<IOnboardingFlowController>>;

    ~OnboardingFlowFactory() override;

    // Cancels every created flow that has started, then forgets them all.
    void Dispose() override;
    // The flows the game runs, made from the saved records (which Create does not change).
    virtual FlowList Create(const OnboardingFlowSaveDataMap& saveData) = 0;
    virtual std::function<bool()> GetIsAutoCompleted(const std::string& id) = 0;
    virtual std::vector<OnboardingStep> GetOnboardingFlowSteps(const std::string& id) = 0;

    void DebugSkipOnboarding() {}

    const Platform::OrderedMap<std::string, std::shared_ptr<OnboardingFlowController>>&
    CreatedFlows() const noexcept {
        return onboardingFlows;
    }

protected:
    OnboardingFlowFactory() = default;

    // The flow `id` from its record in `saveData` (a new record, not completed at step 0, when
    // there is none; the map is not changed), its condition and its steps; filed under the id.
    // A second flow with the same id is the map's ArgumentException and files nothing.
    std::shared_ptr<OnboardingFlowController> CreateFlow(const std::string& id,
                                                         const OnboardingFlowSaveDataMap& saveData);

private:
    Platform::OrderedMap<std::string, std::shared_ptr<OnboardingFlowController>> onboardingFlows;
};

}  // namespace Qor::Onboarding
