#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "common/Initalizables/IInitializable.h"
#include "common/Onboarding/IOnboardingFlowController.h"
#include "platform/core/OrderedMap.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"

namespace Qor::Platform::Kits {
class IAnalyticsService;
}

namespace Qor::Onboarding {

// Reports each flow that starts in this run and then completes as the event
// "onboarding_<numeric id>_completed" (name only), once. Initialize follows OnStarted of every
// flow; when a flow starts, its numeric id is looked up under its Id and its IsCompleted is
// followed until it is true. A flow already complete, or auto-completed, never starts and is never
// reported. A flow missing from the id map is not reported: the error "No numeric onboarding id
// for flow <id>; its completion is not reported." is logged and the flow runs on. Dispose ends
// every subscription, so nothing is reported afterwards.
class OnboardingFlowAnalyticsController final : public IInitializable,
                                                public Platform::Rx::IDisposable {
public:
    using NumericIds = Platform::OrderedMap<std::string, std::int32_t>;

    // ArgumentNullException "analyticsService" for a missing sink.
    OnboardingFlowAnalyticsController(
        std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
        std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlows,
        NumericIds onboardingFlowNumericIds);
    ~OnboardingFlowAnalyticsController() override;

    void Initialize() override;
    void Dispose() override;

    static constexpr const char* CompletedEventFormat = "onboarding_{0}_completed";

private:
    void OnFlowStarted(const std::shared_ptr<IOnboardingFlowController>& flow);

    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService;
    std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlows;
    NumericIds onboardingFlowNumericIds;
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::Onboarding
