#pragma once
#include <string>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"
#include "common/Bootstrap/Bootstrapper.h"

namespace Qor::Bootstrapping {

// The terms-of-service and consent step of the start-up. A run:
//   1. makes a ConsentController over the bound Platform::Kits::Consent::IConsentInformation,
//      binds it under its own type and awaits its check (whose result it ignores: consent errors
//      never block the start-up);
//   2. makes an AcceptTermsOfServiceController with the accept scene's name and
//      "AcceptIOSAppTracking" over the bound Platform::Services::Preferences (none when none is
//      bound), the bound engine handle and `prompt`, binds it under its own type (which hands it
//      to its holder asset) and awaits the terms gate;
//   3. awaits the app-tracking step; then completes.
// It may never time out: the player may take any time to accept.
class BootstrapAcceptTermsOfService final : public Bootstrapper {
public:
    static constexpr const char* AppTrackingSceneName = "AcceptIOSAppTracking";

    explicit BootstrapAcceptTermsOfService(std::string sceneName);

    const std::string& SceneName() const noexcept { return sceneName; }

    // Who answers the terms gate of the next runs (the player unless told otherwise).
    AcceptTermsOfService::TermsOfServicePrompt prompt =
        AcceptTermsOfService::TermsOfServicePrompt::AskThePlayer;

protected:
    bool CanNeverTimeout() const override { return true; }
    Platform::Tasks::Task<void> RunInternal(Platform::Tasks::CancellationToken token) override;

private:
    static Platform::Tasks::Task<void> RunSteps(std::shared_ptr<BootstrapAcceptTermsOfService> self,
                                                Platform::Tasks::CancellationToken token);

    std::string sceneName;
};

}  // namespace Qor::Bootstrapping
