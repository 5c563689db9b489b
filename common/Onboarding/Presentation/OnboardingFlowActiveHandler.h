#pragma once
#include <memory>
#include <string>
#include <utility>

#include "common/Onboarding/ReactiveAssets/OnboardingFlowContollerDictionaryReactiveAsset.h"
#include "common/ReactiveAssets/ReactiveAssetReferences/ReactiveAssetReferenceComponent.h"
#include "platform/engine/WeakRef.h"

namespace Qor::ActiveAnimations {
class ActiveHandler;
}

namespace Qor::Onboarding::Presentation {

// Shows or hides (with the handler's animations) by one flow's completion: each value of the
// flow's IsCompleted (the current one at once) calls SetActive(value == activateOnCompletion).
// A flow id the map does not hold is the map's KeyNotFoundException, to whoever set the model.
class OnboardingFlowActiveHandler final : public ReactiveAssets::ReactiveAssetReferenceComponent<
                                              std::shared_ptr<OnboardingFlowDictionary>> {
public:
    ~OnboardingFlowActiveHandler() override;

    // Scene data.
    void SetActiveHandler(ActiveAnimations::ActiveHandler* handler);
    void SetRequiredOnboardingFlow(std::string id) { requiredOnboardingFlow = std::move(id); }
    void SetActivateOnCompletion(bool value) { activateOnCompletion = value; }

protected:
    void OnModelChanged(const std::shared_ptr<OnboardingFlowDictionary>& model) override;

private:
    Platform::Engine::WeakRef<ActiveAnimations::ActiveHandler> activeHandler;
    std::string requiredOnboardingFlow;
    bool activateOnCompletion = true;
};

}  // namespace Qor::Onboarding::Presentation
