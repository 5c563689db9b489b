/*
 * Opens the cloud kit and waits for its dependency check during start-up. RunInternal does the
 * opening and deals with what fails before a task exists, then hands the kit to the coroutine
 * Check, which finishes the work. A failed opening or a bad status ends in a log entry and a
 * completed task.
 */
#include "project/Bootstrapping/BootstrapCloudPlatform.h"

#include <string>

#include "platform/core/Format.h"
#include "platform/core/Log.h"
#include "platform/kits/Cloud/LocalCloud.h"

namespace Qor::Falvenor::Bootstrapping {

Platform::Tasks::Task<void> BootstrapCloudPlatform::RunInternal(
    Platform::Tasks::CancellationToken) {
    if (!openCloud) return Platform::Tasks::CompletedTask();
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud;
    try {
        cloud = openCloud();
    } catch (...) {
        // A kit without its database is a kit whose dependencies are not there: the game goes on
        // without the cloud.
        Platform::Log::Exception(std::current_exception());
        Platform::Log::Error(
            Platform::Format("Could not resolve all cloud platform dependencies: {0}",
                             std::string(Platform::Kits::Cloud::DependencyStatusName(
                                 Platform::Kits::Cloud::DependencyStatus::UnavailableOther))));
        return Platform::Tasks::CompletedTask();
    }
    // RunInternal is not a coroutine, so an exception thrown here would leave it directly instead
    // of reaching the caller through the returned task.
    try {
        return Check(std::move(cloud));
    } catch (...) {
        return Platform::Tasks::FromException(std::current_exception());
    }
}

// The pointer is taken by value so that the coroutine's frame keeps the kit alive across the
// co_await.
Platform::Tasks::Task<void> BootstrapCloudPlatform::Check(
    std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud) {
    auto check = cloud->CheckAndFixDependenciesAsync();
    auto status = co_await check;
    if (status != Platform::Kits::Cloud::DependencyStatus::Available)
        Platform::Log::Error(
            Platform::Format("Could not resolve all cloud platform dependencies: {0}",
                             std::string(Platform::Kits::Cloud::DependencyStatusName(status))));
}

}  // namespace Qor::Falvenor::Bootstrapping
