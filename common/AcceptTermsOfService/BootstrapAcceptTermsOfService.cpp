/*
 * Runs the consent check, the terms gate and the app-tracking step strictly one after another in a
 * single coroutine. Each controller is bound before its first method is called, so it can be
 * reached while its step still waits. Neither wait receives the token, so a cancellation takes
 * effect only once the current wait has ended, and it then keeps the next step from starting.
 */
#include "common/AcceptTermsOfService/BootstrapAcceptTermsOfService.h"

#include <memory>
#include <utility>

#include "common/AcceptTermsOfService/ConsentController.h"
#include "platform/engine/EngineHandle.h"
#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/services/Preferences.h"

namespace Qor::Bootstrapping {

using AcceptTermsOfService::AcceptTermsOfServiceController;
using AcceptTermsOfService::ConsentController;

BootstrapAcceptTermsOfService::BootstrapAcceptTermsOfService(std::string sceneName)
    : sceneName(std::move(sceneName)) {}

Platform::Tasks::Task<void> BootstrapAcceptTermsOfService::RunInternal(
    Platform::Tasks::CancellationToken token) {
    // The coroutine holds a strong reference to this step, because its frame must still reach the
    // scene name and prompt after each suspension.
    return RunSteps(std::static_pointer_cast<BootstrapAcceptTermsOfService>(shared_from_this()),
                    std::move(token));
}

Platform::Tasks::Task<void> BootstrapAcceptTermsOfService::RunSteps(
    std::shared_ptr<BootstrapAcceptTermsOfService> self, Platform::Tasks::CancellationToken token) {
    const auto consent = self->Bind<ConsentController>(std::make_shared<ConsentController>(
        self->Get<Platform::Kits::Consent::IConsentInformation>()));
    Platform::Tasks::Task<bool> consentChecked = consent->CheckForConsentRequirementsAsync();
    co_await consentChecked;
    token.ThrowIfCancellationRequested();

    std::shared_ptr<Platform::Services::Preferences> preferences;
    // Preferences are optional: when none are bound, the pointer stays null and is passed on as
    // such.
    if (self->HasValue<Platform::Services::Preferences>())
        preferences = self->Get<Platform::Services::Preferences>();
    // Binding must precede the await, since the accept button finds this controller through its
    // holder.
    const auto terms =
        self->Bind<AcceptTermsOfServiceController>(std::make_shared<AcceptTermsOfServiceController>(
            self->sceneName, AppTrackingSceneName, std::move(preferences),
            self->Get<Platform::Engine::EngineHandle>(), self->prompt));
    Platform::Tasks::Task<void> accepted = terms->AcceptTermsOfServiceAsync();
    co_await accepted;
    token.ThrowIfCancellationRequested();
    Platform::Tasks::Task<void> tracking = terms->DetermineAppTrackingAsync();
    co_await tracking;
}

}  // namespace Qor::Bootstrapping
