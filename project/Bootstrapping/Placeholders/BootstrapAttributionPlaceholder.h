#pragma once
#include <string>
#include <utility>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// Holds the place of the attribution bootstrapper, which comes with the attribution adapter: its
// run completes at once and binds nothing (the kit's scene object is not made). Made with the
// container key of the user id text that the attribution kit will read ("SDKUserId").
class BootstrapAttributionPlaceholder final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapAttributionPlaceholder(std::string userIdKey)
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
