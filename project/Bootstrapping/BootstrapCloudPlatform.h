#pragma once
#include <memory>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// The start-up's check of the cloud platform kit's dependencies. It may never time out, so the
// start-up runner never starts its bad-connection countdown for it.
//
// The game has no cloud platform kit yet: the run completes at once. Once the kit is there the
// run awaits its check-and-fix of its dependencies and, when the status is not the available
// one, logs the error "Could not resolve all cloud platform dependencies: {0}" with the status
// and completes normally; only a check that throws fails the run.
//
// The project start-up makes a new one at the start of every attempt, with its runner (held
// weakly: the runner owns the start-up tree).
class BootstrapCloudPlatform final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapCloudPlatform(std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner)
        : runner(std::move(runner)) {}

    const std::weak_ptr<Qor::Bootstrapping::BootstrapRunner>& Runner() const noexcept {
        return runner;
    }

protected:
    bool CanNeverTimeout() const override { return true; }
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }

private:
    std::weak_ptr<Qor::Bootstrapping::BootstrapRunner> runner;
};

}  // namespace Qor::Falvenor::Bootstrapping
