/*
 * Runs the start-up step that checks the cloud kit in three situations: a kit that opens, one that
 * does not, and none at all. In each of them the task must complete successfully without any
 * frames being run, and the captured log shows what the step noticed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrappingContainer.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"
#include "project/Bootstrapping/BootstrapCloudPlatform.h"
#include "tests/support/LocalCloudFixture.h"

namespace Qor::Falvenor::Bootstrapping {
namespace {

using Qor::Bootstrapping::BootstrappingContainer;

TEST(CloudPlatformCheck, AnAvailableKitCompletesTheRunWithoutAnError) {
    Testing::LocalCloudFixture fixture;
    Platform::LogCapture log;
    // The weak pointer to the runner is empty in all these tests, so the step has to manage
    // without one.
    auto check = std::make_shared<BootstrapCloudPlatform>(
        std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>(), [&] { return fixture.cloud; });
    EXPECT_TRUE(check->NeverTimeout());
    auto run = check->Run(std::make_shared<BootstrappingContainer>(), {});
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

TEST(CloudPlatformCheck, AKitThatCannotBeOpenedIsLoggedAndTheStartUpGoesOn) {
    Testing::LocalCloudFixture fixture;
    Platform::LogCapture log;
    // The test does not create the "missing" folder, which is what keeps the file from being
    // opened.
    auto file = fixture.folder / "missing" / "cloud.db";
    auto check = std::make_shared<BootstrapCloudPlatform>(
        std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>(), [&] {
            return std::make_shared<Platform::Kits::Cloud::LocalCloud>(file,
                                                                       fixture.loop.Dispatcher());
        });
    auto run = check->Run(std::make_shared<BootstrappingContainer>(), {});
    // The failure is reported in the log only and must not fail the task.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(log.Messages(Platform::LogLevel::Error),
              std::vector<std::string>{
                  "Could not resolve all cloud platform dependencies: UnavailableOther"});
    // The exception is logged once, apart from the error message with the status.
    ASSERT_EQ(log.Messages(Platform::LogLevel::Exception).size(), 1u);
}

TEST(CloudPlatformCheck, WithoutAKitTheRunCompletesAtOnce) {
    Platform::LogCapture log;
    // No factory is passed, which stands for a game without a cloud kit and must not count as an
    // error.
    auto check = std::make_shared<BootstrapCloudPlatform>(
        std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>());
    EXPECT_TRUE(
        check->Run(std::make_shared<BootstrappingContainer>(), {}).IsCompletedSuccessfully());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Qor::Falvenor::Bootstrapping
