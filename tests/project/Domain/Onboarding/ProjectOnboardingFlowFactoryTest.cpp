#include "project/Domain/Onboarding/ProjectOnboardingFlowFactory.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "tests/support/Assertions.h"

namespace Qor::Falvenor::Onboarding {
namespace {

TEST(ProjectOnboardingFlowFactory, CreatesNoFlowWhateverIsSaved) {
    ProjectOnboardingFlowFactory factory;
    EXPECT_TRUE(factory.Create(std::map<std::string, int>{{"tutorial", 3}}).empty());
    EXPECT_TRUE(factory.Create(std::map<std::string, int>{}).empty());
}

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
        EXPECT_EQ(error.ParamName(), "id");
    }
}

}  // namespace
}  // namespace Qor::Falvenor::Onboarding
