#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Onboarding/IOnboardingFlowController.h"
#include "common/Onboarding/OnboardingStep.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CancellationSource.h"

namespace Qor::Onboarding {

// A flow: an ordered list of steps run one after another, starting at the saved step index.
//
// Initialize starts the run beside the caller (nobody awaits it) and returns:
//   1. a new cancellation source is made (the flow has started);
//   2. a flow already complete stops there;
//   3. when the auto-complete condition (asked this once) holds, IsCompleted becomes true within
//      Initialize and the flow stops; such a flow never raises OnStarted;
//   4. it waits one frame (the frame loop's next Update point);
//   5. OnStarted is raised;
//   6. while CurrentStepIndex is below the step count: the step at that index starts with the
//      flow's token; when it completes the index grows by 1;
//   7. IsCompleted becomes true.
// A step that ends canceled ends the run quietly: the index stays on that step and the flow stays
// incomplete, so the next launch runs that step again from its start. Any other failure of a step
// is logged as an exception (the run was detached); the index and flag keep their values.
//
// Dispose cancels the flow's token when the flow has started and does nothing else. A disposal
// during the one-frame wait stops the flow there: it raises no OnStarted and starts no step. No
// step starts once the token is canceled. A negative saved index (a damaged record) is set to 0.
// Main thread only; the run holds the flow weakly.
class OnboardingFlowController final
    : public IOnboardingFlowController,
      public IInitializable,
      public Platform::Rx::IDisposable,
      public std::enable_shared_from_this<OnboardingFlowController> {
public:
    OnboardingFlowController(std::string id, std::int32_t currentStepIndex, bool isCompleted,
                             std::function<bool()> isAutoCompleted,
                             std::vector<OnboardingStep> steps);
    ~OnboardingFlowController() override;

    const std::string& Id() const override { return id; }
    Platform::Rx::IReadOnlyReactiveProperty<std::int32_t>& CurrentStepIndex() override {
        return currentStepIndex;
    }
    Platform::Rx::IReadOnlyReactiveProperty<bool>& IsCompleted() override { return isCompleted; }
    Platform::Rx::Observable<Platform::Rx::Unit> OnStarted() override { return onStartedEvent; }

    void Initialize() override;
    void Dispose() override;
    void DebugComplete() {}

    bool HasStarted() const noexcept { return cancellationTokenSource.has_value(); }
    std::size_t StepCount() const noexcept { return steps.size(); }

private:
    static Platform::Tasks::Task<void> Run(std::weak_ptr<OnboardingFlowController> weak,
                                           Platform::Tasks::CancellationToken token);

    std::string id;
    std::function<bool()> isAutoCompleted;
    Platform::Rx::ReactiveProperty<std::int32_t> currentStepIndex;
    Platform::Rx::ReactiveProperty<bool> isCompleted;
    Platform::Rx::Subject<Platform::Rx::Unit> onStartedEvent;
    std::vector<OnboardingStep> steps;
    std::optional<Platform::Tasks::CancellationSource> cancellationTokenSource;
};

}  // namespace Qor::Onboarding
