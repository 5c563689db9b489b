#pragma once
#include <functional>
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Platform::Kits::Cloud {
class LocalCloud;
}

namespace Qor::Falvenor::Bootstrapping {

// The start-up's check of the cloud platform kit's dependencies. It may never time out, so the
// start-up runner never starts its bad-connection countdown for it.
//
// The run opens the kit (through `openCloud`, which the start-up gives; made without one the run
// completes at once), awaits its check-and-fix of its dependencies and, when the status is not
// the available one, logs the error "Could not resolve all cloud platform dependencies: {0}" with
// the status and completes normally; only a check that throws fails the run. A kit that cannot be
// opened (its database cannot be made in the data folder) counts as the status UnavailableOther,
// after its error has been logged: the game goes on without the cloud.
//
// The project start-up makes a new one at the start of every attempt, with its runner (held
// weakly: the runner owns the start-up tree).
class BootstrapCloudPlatform final : public Qor::Bootstrapping::Bootstrapper {
public:
    using CloudOpener = std::function<std::shared_ptr<Platform::Kits::Cloud::LocalCloud>()>;

    explicit BootstrapCloudPlatform(std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner,
                                    CloudOpener openCloud = {})
        : runner(std::move(runner)), openCloud(std::move(openCloud)) {}

    const std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>& Runner() const noexcept {
        return runner;
    }

protected:
    bool CanNeverTimeout() const override { return true; }
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken) override;

private:
    static Platform::Tasks::Task<void> Check(
        std::shared_ptr<Platform::Kits::Cloud::LocalCloud> cloud);

    std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
    CloudOpener openCloud;
};

}  // namespace Qor::Falvenor::Bootstrapping
