#pragma once
#include <memory>

#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonAnimationConfig.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Onboarding {

// The holder asset of one highlight animation configuration.
class OnboardingHighlightUIButtonAnimationConfigReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<
          std::shared_ptr<const OnboardingHighlightUIButtonAnimationConfig>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Onboarding
