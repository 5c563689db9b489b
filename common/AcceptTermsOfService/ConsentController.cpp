/*
 * Turns the consent kit's two callback calls into one awaitable yes-or-no result. The form is
 * requested inside the callback of the information update, so it follows only an update without an
 * error.
 */
#include "common/AcceptTermsOfService/ConsentController.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"

namespace Qor::AcceptTermsOfService {

using Platform::Kits::Consent::ConsentError;

ConsentController::ConsentController(
    std::shared_ptr<Platform::Kits::Consent::IConsentInformation> consent)
    : consent(Platform::NotNull(std::move(consent), "consent")) {}

Platform::Tasks::Task<bool> ConsentController::CheckForConsentRequirementsAsync() {
    // The callbacks share ownership of the result and the kit and capture no controller, so they
    // can finish after this method has returned.
    const auto result = std::make_shared<Platform::Tasks::CompletionSource<bool>>();
    const auto kit = consent;
    // Both stages fail through here: code 3 with message "offline" logs "3 : offline" and yields
    // false.
    const auto fail = [result](const ConsentError& error) {
        Platform::Log::Error(std::to_string(error.code) + " : " + error.message);
        result->TrySetResult(false);
    };
    kit->RequestConsentInfoUpdate([kit, result, fail](const std::optional<ConsentError>& error) {
        if (error) {
            fail(*error);
            return;
        }
        kit->LoadAndShowConsentFormIfRequired(
            [result, fail](const std::optional<ConsentError>& formError) {
                if (formError)
                    fail(*formError);
                else
                    result->TrySetResult(true);
            });
    });
    return result->Task();
}

}  // namespace Qor::AcceptTermsOfService
