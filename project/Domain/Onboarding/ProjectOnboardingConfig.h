#pragma once

namespace Qor::Falvenor::Onboarding {

// The game's onboarding configuration: the game has no onboarding flows, so it holds nothing.
struct ProjectOnboardingConfig {
    friend constexpr bool operator==(const ProjectOnboardingConfig&,
                                     const ProjectOnboardingConfig&) = default;
};

// The ids of the game's onboarding flows: there are none.
struct OnboardingFlowIds {};

}  // namespace Qor::Falvenor::Onboarding
