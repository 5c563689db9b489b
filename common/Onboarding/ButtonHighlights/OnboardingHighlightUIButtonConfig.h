#pragma once
#include <memory>

#include "common/Onboarding/ReactiveAssets/OnboardingHighlightUIButtonAnimationConfigReactiveAsset.h"
#include "common/ReactiveAssets/BasicTypes/TransformReactiveAsset.h"

namespace Qor::Onboarding {

// What to highlight: the holder of the button's transform and the holder of the animation
// configuration.
struct OnboardingHighlightUIButtonConfig {
    std::shared_ptr<ReactiveAssets::TransformReactiveAsset> SceneAnchor;
    std::shared_ptr<OnboardingHighlightUIButtonAnimationConfigReactiveAsset> AnimationConfig;
};

}  // namespace Qor::Onboarding
