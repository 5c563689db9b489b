#pragma once
#include <string>
#include <utility>

#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Falvenor::Bootstrapping {

// Holds the place of the terms-of-service bootstrapper, which comes with the terms and consent
// step: its run completes at once and binds nothing (no terms scene is shown). Like the real one
// it may never time out, because it would wait for the player: a start-up tree holding it never
// starts the runner's bad-connection countdown. Made with the name of the terms scene
// ("s_AcceptTerms").
class BootstrapAcceptTermsOfServicePlaceholder final : public Qor::Bootstrapping::Bootstrapper {
public:
    explicit BootstrapAcceptTermsOfServicePlaceholder(std::string sceneName)
        : sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const noexcept { return sceneName; }

protected:
    bool CanNeverTimeout() const override { return true; }
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken) override {
        return Platform::Tasks::CompletedTask();
    }

private:
    std::string sceneName;
};

}  // namespace Qor::Falvenor::Bootstrapping
