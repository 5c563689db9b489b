/*
 * Chains two subscriptions per flow: Initialize listens for the start signal, and OnFlowStarted
 * answers it by following that flow's completion flag until the event is logged. Both kinds are
 * held in one composite, so Dispose ends them together. The start signal is a plain subject that
 * does not replay, so Initialize has to run before a flow raises it.
 */
#include "common/Onboarding/OnboardingFlowAnalyticsController.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/rx/Operators.h"

namespace Qor::Onboarding {

OnboardingFlowAnalyticsController::OnboardingFlowAnalyticsController(
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService,
    std::vector<std::shared_ptr<IOnboardingFlowController>> onboardingFlows,
    NumericIds onboardingFlowNumericIds)
    : analyticsService(Platform::NotNull(std::move(analyticsService), "analyticsService")),
      onboardingFlows(std::move(onboardingFlows)),
      onboardingFlowNumericIds(std::move(onboardingFlowNumericIds)) {}

OnboardingFlowAnalyticsController::~OnboardingFlowAnalyticsController() = default;

void OnboardingFlowAnalyticsController::Initialize() {
    for (const auto& flow : onboardingFlows) {
        if (!flow) continue;
        subscriptions.Add(flow->OnStarted().Subscribe(
            [this, flow](const Platform::Rx::Unit&) { OnFlowStarted(flow); }));
    }
}

void OnboardingFlowAnalyticsController::OnFlowStarted(
    const std::shared_ptr<IOnboardingFlowController>& flow) {
    std::int32_t numericId = 0;
    if (!onboardingFlowNumericIds.TryGetValue(flow->Id(), numericId)) {
        Platform::Log::Error(Platform::Format(
            "No numeric onboarding id for flow {0}; its completion is not reported.", flow->Id()));
        return;
    }
    // Numeric id 7 gives "onboarding_7_completed". The name is built now, so the completion
    // callback needs neither the flow nor the id map.
    const std::string name = Platform::Format(CompletedEventFormat, numericId);
    // The flag delivers its current value at subscription, which is false for a flow that has just
    // started. Without this filter the event would be logged at the start.
    auto completed = Platform::Rx::Where(Platform::Rx::Observable<bool>(flow->IsCompleted()),
                                         [](bool value) { return value; });
    subscriptions.Add(
        completed.Subscribe([this, name](bool) { analyticsService->LogEvent(name); }));
}

void OnboardingFlowAnalyticsController::Dispose() { subscriptions.Clear(); }

}  // namespace Qor::Onboarding
