#pragma once
#include <functional>

#include "platform/tasks/CancellationToken.h"
#include "platform/tasks/Task.h"

namespace Qor::Onboarding {

// A step of a flow: started with the flow's token, it completes when the step is done and ends
// canceled when it gives up because the token was canceled.
using OnboardingStep =
    std::function<Platform::Tasks::Task<void>(Platform::Tasks::CancellationToken)>;

// A step that takes no token (the plain steps of Combine and SetActiveWhile).
using OnboardingPlainStep = std::function<Platform::Tasks::Task<void>()>;

}  // namespace Qor::Onboarding
