#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/kits/Consent/LocalConsentInformation.h"

namespace Qor::Platform::Kits::Consent {

// Consent forms for tests: each form asked for waits (Pending) until the test answers it with
// Choose or Fail, oldest first. Shown counts the forms asked for, PrivacyOptionsShown those of
// them that were privacy-options forms.
class ScriptedConsentForms final : public IConsentForms {
public:
    void ShowConsentForm(std::function<void(ConsentChoice)> chosen,
                         std::function<void(const ConsentError&)> failed) override {
        ++shown;
        pending.push_back({std::move(chosen), std::move(failed)});
    }
    void ShowPrivacyOptionsForm(ConsentChoice current, std::function<void(ConsentChoice)> chosen,
                                std::function<void(const ConsentError&)> failed) override {
        ++shown;
        ++privacyOptionsShown;
        lastCurrent = current;
        pending.push_back({std::move(chosen), std::move(failed)});
    }

    int Shown() const noexcept { return shown; }
    int PrivacyOptionsShown() const noexcept { return privacyOptionsShown; }
    std::size_t Pending() const noexcept { return pending.size(); }
    std::optional<ConsentChoice> LastCurrent() const noexcept { return lastCurrent; }

    // Answers the oldest open form (false when none is open).
    bool Choose(ConsentChoice choice) {
        if (pending.empty()) return false;
        Form form = std::move(pending.front());
        pending.erase(pending.begin());
        form.chosen(choice);
        return true;
    }
    bool Fail(const ConsentError& error) {
        if (pending.empty()) return false;
        Form form = std::move(pending.front());
        pending.erase(pending.begin());
        form.failed(error);
        return true;
    }

private:
    struct Form {
        std::function<void(ConsentChoice)> chosen;
        std::function<void(const ConsentError&)> failed;
    };
    std::vector<Form> pending;
    int shown = 0;
    int privacyOptionsShown = 0;
    std::optional<ConsentChoice> lastCurrent;
};

}  // namespace Qor::Platform::Kits::Consent
