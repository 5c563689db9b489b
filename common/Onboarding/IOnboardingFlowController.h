#pragma once
#include <cstdint>
#include <string>

#include "common/Initalizables/Object.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace Qor::Onboarding {

// One onboarding flow as the rest of the game sees it: its id, the index of the step it runs
// (the step count once every step has run), whether it is complete, and the event raised once
// when it begins to run its steps.
class IOnboardingFlowController : public virtual Object {
public:
    virtual const std::string& Id() const = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentStepIndex() = 0;
    virtual Platform::Rx::IReadOnlyReactiveProperty<bool>& IsCompleted() = 0;
    virtual Platform::Rx::Observable<Platform::Rx::Unit> OnStarted() = 0;

protected:
    IOnboardingFlowController() = default;
};

}  // namespace Qor::Onboarding
