#pragma once
#include <memory>

#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/tasks/Task.h"

namespace Qor::AcceptTermsOfService {

// Takes the player through the consent kit's check: updates the consent information, then has
// the kit show its consent form where one is required. An error of either is written to the error
// log as "<code> : <message>" and ends the check with false; otherwise it ends with true (also
// when no form was needed). The start-up goes on either way.
class ConsentController final {
public:
    // ArgumentNullException "consent" without a kit.
    explicit ConsentController(
        std::shared_ptr<Platform::Kits::Consent::IConsentInformation> consent);

    // Completes when the consent step is over, whatever its outcome.
    Platform::Tasks::Task<bool> CheckForConsentRequirementsAsync();

    const std::shared_ptr<Platform::Kits::Consent::IConsentInformation>& Consent() const noexcept {
        return consent;
    }

private:
    std::shared_ptr<Platform::Kits::Consent::IConsentInformation> consent;
};

}  // namespace Qor::AcceptTermsOfService
