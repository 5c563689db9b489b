#pragma once
#include <memory>

#include "common/Onboarding/Pointer/OnboardingPointerController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"

namespace Qor::Onboarding {

// The holder asset of the pointer controller.
class OnboardingPointerControllerReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<OnboardingPointerController>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Onboarding
