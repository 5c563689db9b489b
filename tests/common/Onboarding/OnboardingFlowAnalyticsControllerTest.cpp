/*
 * Checks which flow completions reach analytics, and under what name. The fixture collects flows,
 * hands them to the analytics controller with a table of numeric ids, and starts everything
 * together. A flow that runs through its steps is reported by its number, while one that was
 * complete from the start is not. Gated steps let a test choose the moment of completion.
 */
#include "common/Onboarding/OnboardingFlowAnalyticsController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Onboarding/OnboardingFlowController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "tests/common/Onboarding/OnboardingTestSupport.h"

namespace Qor::Onboarding::Tests {
namespace {

// Keeps the names of events logged without parameters and leaves the rest to the null service. The
// using declaration is needed because the override would otherwise hide the base class's other
// overloads.
class RecordingAnalytics final : public Platform::Kits::NullAnalyticsService {
public:
    using NullAnalyticsService::LogEvent;
    void LogEvent(const std::string& name) override { names.push_back(name); }
    std::vector<std::string> names;
};

class OnboardingFlowAnalyticsTest : public ::testing::Test {
protected:
    // Creates a flow and remembers it for Start, which initialises it, and for the destructor,
    // which disposes it. Flows therefore have to be created before Start is called.
    std::shared_ptr<OnboardingFlowController> Flow(std::string id, bool completed,
                                                   std::vector<OnboardingStep> steps,
                                                   std::function<bool()> condition = {}) {
        auto flow = std::make_shared<OnboardingFlowController>(
            std::move(id), 0, completed, std::move(condition), std::move(steps));
        flows.push_back(flow);
        return flow;
    }
    void Start(OnboardingFlowAnalyticsController::NumericIds ids) {
        controller = std::make_unique<OnboardingFlowAnalyticsController>(
            analytics,
            std::vector<std::shared_ptr<IOnboardingFlowController>>(flows.begin(), flows.end()),
            std::move(ids));
        // The controller is initialised before the flows, so it is already in place for whatever
        // they do while starting.
        controller->Initialize();
        for (const auto& flow : flows) flow->Initialize();
    }
    ~OnboardingFlowAnalyticsTest() override {
        // Disposes the flows before the members are destroyed, while the analytics controller and
        // the engine still exist.
        for (const auto& flow : flows) flow->Dispose();
    }

    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::vector<std::shared_ptr<OnboardingFlowController>> flows;
    std::unique_ptr<OnboardingFlowAnalyticsController> controller;
};

TEST_F(OnboardingFlowAnalyticsTest, AFlowThatRunsToItsEndIsReportedOnceInThatFrame) {
    GatedStep last;
    Flow("third", false, {last.Step()});
    Flow("done", true, {});
    // This flow has no steps and a condition that is already true. Like "done", it has a numeric
    // id below, so a missing id cannot be the reason that it goes unreported.
    Flow("auto", false, {}, [] { return true; });
    OnboardingFlowAnalyticsController::NumericIds ids;
    ids.Add("third", 3);
    ids.Add("done", 4);
    ids.Add("auto", 5);
    Start(std::move(ids));
    engine.Step(0.1f);
    EXPECT_TRUE(analytics->names.empty());
    last.Open();
    // The name is there as soon as the gate opens, before another step, and is built from the
    // numeric id 3 and not from the key "third".
    EXPECT_EQ(analytics->names, std::vector<std::string>{"onboarding_3_completed"});
    // Further frames must not report the same completion again.
    engine.RunFrames(3);
    EXPECT_EQ(analytics->names.size(), 1u);
}

TEST_F(OnboardingFlowAnalyticsTest, NothingIsReportedAfterDisposal) {
    GatedStep last;
    Flow("third", false, {last.Step()});
    OnboardingFlowAnalyticsController::NumericIds ids;
    ids.Add("third", 3);
    Start(std::move(ids));
    engine.Step(0.1f);
    controller->Dispose();
    last.Open();
    // The flow still completes without the analytics controller; disposal ends the reporting and
    // nothing else.
    EXPECT_TRUE(flows[0]->IsCompleted().Value());
    EXPECT_TRUE(analytics->names.empty());
}

TEST_F(OnboardingFlowAnalyticsTest, AFlowWithoutANumericIdIsLoggedAndRunsOn) {
    GatedStep step;
    auto log = std::make_shared<std::vector<std::string>>();
    Flow("unnamed", false, {step.Step(), Logged(log, "after")});
    // Starts before Start so that a message logged during initialisation is caught as well.
    Platform::LogCapture capture;
    Start({});
    engine.Step(0.1f);
    // The whole list is compared, so the missing id is logged exactly once for the flow, and
    // before it completes.
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{
                  "No numeric onboarding id for flow unnamed; its completion is not reported."});
    EXPECT_EQ(step.Starts(), 1);
    step.Open();
    // The second step ran after the gated one, so the missing id did not hold up the flow.
    EXPECT_EQ(*log, std::vector<std::string>{"after"});
    EXPECT_TRUE(flows[0]->IsCompleted().Value());
    EXPECT_TRUE(analytics->names.empty());
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
