#pragma once
#include <memory>
#include <string>

#include "common/Onboarding/ReactiveAssets/OnboardingFlowContollerDictionaryReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/rx/Disposable.h"

namespace Qor::Onboarding {

// Keeps its object hidden until the flow `onboardingFlowKey` is complete, then shows it for good.
// At its start it follows the flow's IsCompleted (the current value at once): each value sets its
// object active when true and inactive when false; on true it also removes itself. A flow id the
// map does not hold is the map's KeyNotFoundException (logged by the engine at the start).
class ActivateObjectOnOnboardingFlowCompletion final : public Platform::Engine::Component {
public:
    ~ActivateObjectOnOnboardingFlowCompletion() override;

    // Scene data.
    void SetOnboardingFlowControllers(
        std::shared_ptr<OnboardingFlowContollerDictionaryReactiveAsset> flows) {
        onboardingFlowControllers = std::move(flows);
    }
    void SetOnboardingFlowKey(std::string key) { onboardingFlowKey = std::move(key); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::shared_ptr<OnboardingFlowContollerDictionaryReactiveAsset> onboardingFlowControllers;
    std::string onboardingFlowKey;
    Platform::Rx::Disposable subscription;
};

}  // namespace Qor::Onboarding
