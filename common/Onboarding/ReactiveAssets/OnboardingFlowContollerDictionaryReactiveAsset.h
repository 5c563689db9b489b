#pragma once
#include <memory>
#include <string>

#include "common/Onboarding/IOnboardingFlowController.h"
#include "common/ReactiveAssets/ReactiveAsset.h"
#include "platform/rx/IReadOnlyReactiveDictionary.h"

namespace Qor::Onboarding {

// The flows by id, as scene components reach them.
using OnboardingFlowDictionary =
    Platform::Rx::IReadOnlyReactiveDictionary<std::string,
                                              std::shared_ptr<IOnboardingFlowController>>;

// The holder asset of the flows by id.
class OnboardingFlowContollerDictionaryReactiveAsset final
    : public ReactiveAssets::ReactiveAsset<std::shared_ptr<OnboardingFlowDictionary>> {
public:
    using ReactiveAsset::ReactiveAsset;
};

}  // namespace Qor::Onboarding
