#pragma once
#include <memory>

#include "common/Onboarding/Dialogue/IOnboardingDialogueController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Onboarding {

// The holder asset of the dialogue controller.
class OnboardingDialogueControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<IOnboardingDialogueController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Onboarding
