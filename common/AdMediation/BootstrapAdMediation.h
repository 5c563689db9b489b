#pragma once
#include <string>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::AdMediationAdapters {

// Starts the advertisement mediation kit (the AdMediationKit bound in the container): gives it the
// user id text bound under `userIdKey`, listens for its initialised report, asks it to initialise,
// and completes when it reports (a report that comes after the run was canceled is ignored).
// The listener is in place before the kit is asked, so a kit that reports inside Initialize is
// heard. A failure of any of those calls fails the run with "Could not initialize ad mediation
// provider: <message> \n <the error described>" (the error kept as the inner one).
class BootstrapAdMediation final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapAdMediation(std::string userIdKey) : userIdKey(std::move(userIdKey)) {}

    const std::string& UserIdKey() const noexcept { return userIdKey; }

protected:
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    std::string userIdKey;
};

}  // namespace Qor::AdMediationAdapters
