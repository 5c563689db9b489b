#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::Platform::Kits::Consent {

// A failed consent request: a numeric code and a message.
struct ConsentError {
    int code = 0;
    std::string message;

    friend bool operator==(const ConsentError&, const ConsentError&) = default;
};

// Called once when a request has ended: no error, or the error.
using ConsentCompletion = std::function<void(const std::optional<ConsentError>&)>;

// The player's consent as the kit knows it.
enum class ConsentStatus {
    Unknown,      // not asked yet (or the information was never updated)
    NotRequired,  // the player's region needs no consent
    Required,     // a consent form must be shown
    Obtained,     // the player has answered the form
};

enum class PrivacyOptionsRequirementStatus { Unknown, Required, NotRequired };

// The consent gate: whether data about the player may be collected and sent (analytics to a
// remote service, attribution, crash reports). Its value starts false and only changes on the
// main thread; those who send data hold it and send nothing while it is false.
class IDataCollectionConsent {
public:
    virtual ~IDataCollectionConsent() = default;
    virtual bool IsDataCollectionAllowed() const = 0;
    // The same answer, observed (the current value to each new subscriber).
    virtual Rx::IReadOnlyReactiveProperty<bool>& DataCollectionAllowed() = 0;
};

// The consent-management kit. Each request ends with one call of its completion, on the main
// thread; a request may end before it returns.
class IConsentInformation : public IDataCollectionConsent {
public:
    // Updates what the kit knows of the consent the player's region needs.
    virtual void RequestConsentInfoUpdate(ConsentCompletion done) = 0;
    // Shows the consent form when the status is Required (ending when the player has answered),
    // otherwise ends at once without an error.
    virtual void LoadAndShowConsentFormIfRequired(ConsentCompletion done) = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    virtual PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const = 0;
    // Shows the privacy-options form, where the player can change the answer.
    virtual void ShowPrivacyOptionsForm(ConsentCompletion done) = 0;
};

}  // namespace Qor::Platform::Kits::Consent
