#pragma once
#include <string>
#include <utility>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// Holds the place of the advertisement mediation bootstrapper, which comes with the
// advertisement services: its run completes at once and binds nothing. Made with the container
// key of the user id text that the mediation kit will read ("SDKUserId").
class BootstrapAdMediationPlaceholder final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapAdMediationPlaceholder(std::string userIdKey)
        : userIdKey(std::move(userIdKey)) {}

    const std::string& UserIdKey() const noexcept { return userIdKey; }

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }

private:
    std::string userIdKey;
};

}  // namespace Qor::Falvenor::Bootstrapping
