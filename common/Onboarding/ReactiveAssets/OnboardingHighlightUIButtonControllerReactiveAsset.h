#pragma once
#include <memory>

#include "common/Onboarding/ButtonHighlights/IOnboardingHighlightUIButtonController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Onboarding {

// The holder asset of the highlight controller.
class OnboardingHighlightUIButtonControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<
          std::shared_ptr<IOnboardingHighlightUIButtonController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Onboarding
