/*
 * Checks an onboarding factory that has no flows to offer. Create returns an empty list whatever
 * the saved map holds, and lookups by flow id throw.
 */
#include "project/Domain/Onboarding/ProjectOnboardingFlowFactory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Onboarding {
namespace {

TEST(ProjectOnboardingFlowFactory, CreatesNoFlowWhateverIsSaved) {
    ProjectOnboardingFlowFactory factory;
    Qor::Onboarding::OnboardingFlowSaveDataMap saved;
    auto record = std::make_shared<Qor::Onboarding::OnboardingFlowSaveData>();
    // A non-zero step makes it visible if Create resets or drops progress for a flow it does not
    // build.
    record->CurrentStepIndex = 3;
    saved.Add("tutorial", record);
    EXPECT_TRUE(factory.Create(saved).empty());
    EXPECT_TRUE(factory.Create({}).empty());
    EXPECT_EQ(saved.Count(), 1u);
    EXPECT_EQ(saved.At("tutorial")->CurrentStepIndex, 3);
    EXPECT_EQ(factory.CreatedFlows().Count(), 0u);
}

// Both lookups throw the same exception type but with different messages, so each text is checked
// separately.
TEST(ProjectOnboardingFlowFactory, KnowsNoFlowId) {
    ProjectOnboardingFlowFactory factory;
    EXPECT_THROW_MESSAGE(factory.GetIsAutoCompleted("tutorial"),
                         Platform::ArgumentOutOfRangeException,
                         "Could not find auto complete condition for id tutorial");
    EXPECT_THROW_MESSAGE(factory.GetOnboardingFlowSteps("tutorial"),
                         Platform::ArgumentOutOfRangeException,
                         "Could not find onboarding flow for id tutorial");
    try {
        factory.GetOnboardingFlowSteps("x");
    } catch (const Platform::ArgumentOutOfRangeException& error) {
        // The exception also names the offending parameter, which callers can read apart from the
        // message.
        EXPECT_EQ(error.ParamName(), "id");
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Onboarding
