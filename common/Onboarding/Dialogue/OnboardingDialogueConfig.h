#pragma once
#include <string>
#include <vector>

namespace Qor::Onboarding {

// The texts of one dialogue, shown one after another.
struct OnboardingDialogueConfig {
    std::vector<std::string> Texts;
};

}  // namespace Qor::Onboarding
