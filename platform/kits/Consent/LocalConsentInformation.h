#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/rx/ReactiveProperty.h"

namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::Platform::Kits::Consent {

// The player's answer on a consent form.
enum class ConsentChoice { Granted, Denied };

// Who shows the two forms: the window's small pop-ups, or a script. Each call ends with one call
// of `chosen` (the answer) or of `failed` (an error), at once or later.
class IConsentForms {
public:
    virtual ~IConsentForms() = default;
    virtual void ShowConsentForm(std::function<void(ConsentChoice)> chosen,
                                 std::function<void(const ConsentError&)> failed) = 0;
    // `current` is the answer the player gave last.
    virtual void ShowPrivacyOptionsForm(ConsentChoice current,
                                        std::function<void(ConsentChoice)> chosen,
                                        std::function<void(const ConsentError&)> failed) = 0;
};

// What the local kit is configured with.
struct LocalConsentSettings {
    // Whether the player's region needs a consent form (and so the answer before data is
    // collected); without one, data may be collected.
    bool formRequired = true;
    // Whether the region needs the privacy-options entry point.
    bool privacyOptionsRequired = true;
    // A scripted failure of every information update (none: updates succeed).
    std::optional<ConsentError> updateError;
};

// The local consent kit. The player's answer is kept in the preferences as "ConsentChoice"
// (1 granted, 2 denied; missing: not answered yet) and saved there at once; without preferences
// it lasts for the run. The status is Unknown until the first successful update; then
// NotRequired when the region needs no form, Obtained once an answer is stored, else Required.
// Data collection is allowed exactly while the status is NotRequired, or Obtained with the
// answer Granted.
//
// A failed update ends with its scripted error and leaves the status as it was. A form that is
// required while there are no forms to show it (a run without a player) ends without an error
// and without an answer: nothing is stored and data collection stays off. A failed form ends with
// the form's error and stores nothing. An answer is saved at once; a save that fails is logged as
// a warning and the answer is kept for the run.
//
// Main thread only.
class LocalConsentInformation final : public IConsentInformation {
public:
    static constexpr std::string_view ChoiceKey = "ConsentChoice";
    // The code of the error of a privacy-options form asked for where none is required.
    static constexpr int PrivacyOptionsNotRequiredCode = 1;

    LocalConsentInformation(LocalConsentSettings settings,
                            std::shared_ptr<Services::Preferences> preferences,
                            std::shared_ptr<IConsentForms> forms);
    ~LocalConsentInformation() override;

    void RequestConsentInfoUpdate(ConsentCompletion done) override;
    void LoadAndShowConsentFormIfRequired(ConsentCompletion done) override;
    ConsentStatus GetConsentStatus() const override { return status; }
    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const override;
    void ShowPrivacyOptionsForm(ConsentCompletion done) override;
    bool IsDataCollectionAllowed() const override { return allowed.Value(); }
    Rx::IReadOnlyReactiveProperty<bool>& DataCollectionAllowed() override { return allowed; }

    // The stored answer (none while the player has not answered).
    std::optional<ConsentChoice> StoredChoice() const;

private:
    void Store(ConsentChoice choice);
    void Refresh();

    LocalConsentSettings settings;
    std::shared_ptr<Services::Preferences> preferences;
    std::shared_ptr<IConsentForms> forms;
    std::optional<ConsentChoice> choiceForThisRun;
    bool updated = false;
    ConsentStatus status = ConsentStatus::Unknown;
    Rx::ReactiveProperty<bool> allowed{false};
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Qor::Platform::Kits::Consent
