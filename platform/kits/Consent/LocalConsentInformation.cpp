/*
 * Decides whether data may be collected, from the settings, the stored answer and whether an
 * update has succeeded. Requests change one of these inputs and then call Refresh, which derives
 * the status and the gate's value together. An update has to come first: until then the status is
 * Unknown and no form is shown. Answers arrive through the forms object's callbacks, which do
 * nothing once this object is gone.
 */
#include "platform/kits/Consent/LocalConsentInformation.h"

#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"

namespace Qor::Platform::Kits::Consent {

namespace {
// These numbers are written to the preferences, so changing them would misread answers already
// saved. 0 must stay free, as it is the default for no answer.
constexpr int GrantedValue = 1;
constexpr int DeniedValue = 2;
}  // namespace

LocalConsentInformation::LocalConsentInformation(LocalConsentSettings settings,
                                                 std::shared_ptr<Services::Preferences> preferences,
                                                 std::shared_ptr<IConsentForms> forms)
    : settings(std::move(settings)), preferences(std::move(preferences)), forms(std::move(forms)) {}

LocalConsentInformation::~LocalConsentInformation() { *alive = false; }

// With preferences, only their value counts, and any number but 1 or 2 reads as unanswered, so the
// form is required again. Without them the answer lasts as long as this object.
std::optional<ConsentChoice> LocalConsentInformation::StoredChoice() const {
    if (!preferences) return choiceForThisRun;
    switch (preferences->GetInt(ChoiceKey, 0)) {
        case GrantedValue:
            return ConsentChoice::Granted;
        case DeniedValue:
            return ConsentChoice::Denied;
        default:
            return std::nullopt;
    }
}

void LocalConsentInformation::Store(ConsentChoice choice) {
    choiceForThisRun = choice;
    if (preferences) {
        preferences->SetInt(ChoiceKey,
                            choice == ConsentChoice::Granted ? GrantedValue : DeniedValue);
        // A failed save costs only a warning, so the Refresh below still applies the player's
        // answer.
        try {
            preferences->Save();
        } catch (const std::exception& error) {
            Log::Warning(std::string("The consent answer could not be saved: ") + error.what());
        }
    }
    Refresh();
}

void LocalConsentInformation::Refresh() {
    if (!updated) {
        status = ConsentStatus::Unknown;
    } else if (!settings.formRequired) {
        status = ConsentStatus::NotRequired;
    } else {
        status = StoredChoice() ? ConsentStatus::Obtained : ConsentStatus::Required;
    }
    // Set comes after the status is final, so an observer of the change reads the matching status.
    // With a required form, a stored 2 gives Obtained but false; no stored answer gives Required
    // and false.
    allowed.Set(status == ConsentStatus::NotRequired ||
                (status == ConsentStatus::Obtained && StoredChoice() == ConsentChoice::Granted));
}

void LocalConsentInformation::RequestConsentInfoUpdate(ConsentCompletion done) {
    if (!done) throw ArgumentNullException("done");
    // A failed update leaves `updated` and the status as they were, so a first failure keeps the
    // gate closed.
    if (settings.updateError) {
        done(settings.updateError);
        return;
    }
    updated = true;
    Refresh();
    done(std::nullopt);
}

void LocalConsentInformation::LoadAndShowConsentFormIfRequired(ConsentCompletion done) {
    if (!done) throw ArgumentNullException("done");
    if (status != ConsentStatus::Required) {
        done(std::nullopt);
        return;
    }
    if (!forms) {
        Log::Warning(
            "The consent form is needed but nobody can answer it in this run: nothing is stored "
            "and no data is collected");
        // Ends without an error, yet the status stays Required and the gate false.
        done(std::nullopt);
        return;
    }
    std::weak_ptr<bool> living = alive;
    // Both callbacks share one completion, since either may be the one to end the request.
    auto shared = std::make_shared<ConsentCompletion>(std::move(done));
    forms->ShowConsentForm(
        [this, living, shared](ConsentChoice choice) {
            if (living.expired()) return;
            // Stored before the completion runs, so the caller already sees the new status there.
            Store(choice);
            (*shared)(std::nullopt);
        },
        [living, shared](const ConsentError& error) {
            if (!living.expired()) (*shared)(error);
        });
}

PrivacyOptionsRequirementStatus LocalConsentInformation::GetPrivacyOptionsRequirementStatus()
    const {
    if (!updated) return PrivacyOptionsRequirementStatus::Unknown;
    return settings.privacyOptionsRequired ? PrivacyOptionsRequirementStatus::Required
                                           : PrivacyOptionsRequirementStatus::NotRequired;
}

void LocalConsentInformation::ShowPrivacyOptionsForm(ConsentCompletion done) {
    if (!done) throw ArgumentNullException("done");
    if (GetPrivacyOptionsRequirementStatus() != PrivacyOptionsRequirementStatus::Required) {
        done(ConsentError{PrivacyOptionsNotRequiredCode, "Privacy options are not required."});
        return;
    }
    if (!forms) {
        // The code is one higher, so callers can tell a missing form from options that are not
        // required.
        done(ConsentError{PrivacyOptionsNotRequiredCode + 1,
                          "No privacy options form can be shown in this run."});
        return;
    }
    std::weak_ptr<bool> living = alive;
    auto shared = std::make_shared<ConsentCompletion>(std::move(done));
    forms->ShowPrivacyOptionsForm(
        StoredChoice().value_or(ConsentChoice::Denied),
        [this, living, shared](ConsentChoice choice) {
            if (living.expired()) return;
            Store(choice);
            (*shared)(std::nullopt);
        },
        [living, shared](const ConsentError& error) {
            if (!living.expired()) (*shared)(error);
        });
}

}  // namespace Qor::Platform::Kits::Consent
