/*
 * Installs the onboarding into a bare container and checks that the container, the returned
 * installation and its reactive assets all refer to the same objects. The analytics part depends
 * on whether an analytics service was bound beforehand, so one test binds one and the other does
 * not. Both then start and dispose the installation.
 */
#include "project/Bootstrapping/BootstrapOnboarding.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/kits/Analytics/IAnalyticsService.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

namespace O = Qor::Onboarding;

TEST(OnboardingInstall, WiresTheGamesFactoryWhichYieldsNoFlows) {
    auto container = std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
    // Has to be bound before the installation is made, because the installation decides at that
    // point whether to create its analytics.
    container->Bind<Platform::Kits::IAnalyticsService>(
        std::make_shared<Platform::Kits::NullAnalyticsService>());
    const auto installation = InstallOnboarding(*container);

    EXPECT_EQ(container->Get<O::OnboardingFlowFactory>(), installation->factory);
    EXPECT_TRUE(installation->flows.empty());
    EXPECT_EQ(container->Get<O::OnboardingFlowDictionary>()->Count(), 0);
    EXPECT_EQ(container->Get<O::OnboardingPointerController>(), installation->pointers);
    EXPECT_EQ(container->Get<O::IOnboardingHighlightUIButtonController>(),
              installation->highlights);
    EXPECT_EQ(container->Get<O::IOnboardingDialogueController>(), installation->dialogue);
    // The assets are a second way to reach the same objects, so they must hold the very instances
    // that the container returns.
    EXPECT_EQ(installation->pointerAsset->Value(), installation->pointers);
    EXPECT_EQ(installation->highlightAsset->Value(), installation->highlights);
    EXPECT_EQ(installation->dialogueAsset->Value(), installation->dialogue);
    ASSERT_NE(installation->analytics, nullptr);

    // Start initialises the save-data controller and Dispose undoes it, as the two IsInitialized
    // checks show; with no flows the saved record stays empty.
    installation->Start();
    EXPECT_TRUE(installation->saveDataController->IsInitialized());
    EXPECT_TRUE(installation->saveData->IsEmpty());
    installation->Dispose();
    EXPECT_FALSE(installation->saveDataController->IsInitialized());
}

TEST(OnboardingInstall, WithoutAnAnalyticsSinkMakesNoAnalytics) {
    auto container = std::make_shared<Qor::Bootstrapping::BootstrappingContainer>();
    const auto installation = InstallOnboarding(*container);
    EXPECT_EQ(installation->analytics, nullptr);
    // Start and Dispose must cope with the null analytics pointer.
    installation->Start();
    installation->Dispose();
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
