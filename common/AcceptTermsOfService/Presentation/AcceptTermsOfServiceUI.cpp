/*
 * Connects the buttons of three screens to the terms controller, the link opener and the consent
 * kit. Each component subscribes when enabled and clears its subscriptions when disabled, which
 * ends handlers that capture the component itself. The terms controller is looked up at each
 * press, while the consent kit is taken once on enabling.
 */
#include "common/AcceptTermsOfService/Presentation/AcceptTermsOfServiceUI.h"

#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/Node.h"

namespace Qor::AcceptTermsOfService::Presentation {

namespace {

// A missing holder and a holder without a value both give null, so callers need a single check.
std::shared_ptr<AcceptTermsOfServiceController> ControllerOf(
    const std::shared_ptr<AcceptTermsOfServiceControllerReactiveAsset>& holder) {
    if (!holder || !holder->HasValue()) return nullptr;
    return holder->Value();
}

}  // namespace

void AcceptTermsOfServiceUI::OnEnable() {
    // Clearing first keeps a repeated enabling from handling one press twice.
    subscriptions.Clear();
    if (auto* terms = termsOfServiceButton.Get())
        subscriptions.Add(terms->OnClick().Subscribe(
            [this](const Platform::Rx::Unit&) { Open(termsOfServiceURL); }));
    if (auto* privacy = privacyPolicyButton.Get())
        subscriptions.Add(privacy->OnClick().Subscribe(
            [this](const Platform::Rx::Unit&) { Open(privacyPolicyURL); }));
    if (auto* accept = acceptButton.Get())
        subscriptions.Add(accept->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
            if (const auto terms = ControllerOf(controller)) terms->SetTermsOfServiceAccepted();
        }));
}

void AcceptTermsOfServiceUI::OnDisable() { subscriptions.Clear(); }

void AcceptTermsOfServiceUI::Open(const std::string& url) const {
    if (linkOpener) linkOpener->OpenLink(url);
}

void AcceptIOSAppTrackingUI::OnEnable() {
    subscriptions.Clear();
    auto* pressed = continueButton.Get();
    if (!pressed) return;
    // Undoes the disabling left by an earlier press when the screen is shown again.
    pressed->SetInteractable(true);
    Platform::Engine::WeakRef<Platform::UI::Button> self = continueButton;
    subscriptions.Add(pressed->OnClick().Subscribe([this, self](const Platform::Rx::Unit&) {
        // The button is locked before the controller is told, so it no longer takes presses while
        // the completion is handled.
        if (auto* button = self.Get()) button->SetInteractable(false);
        if (const auto terms = ControllerOf(controller)) terms->SetAppTrackingDetermined();
    }));
}

void AcceptIOSAppTrackingUI::OnDisable() { subscriptions.Clear(); }

void PrivacySettingsButtonPresenter::OnEnable() {
    subscriptions.Clear();
    const std::shared_ptr<Platform::Kits::Consent::IConsentInformation> kit =
        consent && consent->HasValue() ? consent->Value() : nullptr;
    // The status is read only on enabling, and a missing kit counts as not required. Nothing here
    // makes the node active again.
    if (!kit || kit->GetPrivacyOptionsRequirementStatus() !=
                    Platform::Kits::Consent::PrivacyOptionsRequirementStatus::Required) {
        GetNode().SetActive(false);
        return;
    }
    auto* pressed = button.Get();
    if (!pressed) return;
    // The handler owns a reference to the kit, so a later change of the holder's value does not
    // affect this subscription.
    subscriptions.Add(pressed->OnClick().Subscribe([kit](const Platform::Rx::Unit&) {
        kit->ShowPrivacyOptionsForm(
            [](const std::optional<Platform::Kits::Consent::ConsentError>& error) {
                if (error) Platform::Log::Error(std::to_string(error->code) + ":" + error->message);
            });
    }));
}

void PrivacySettingsButtonPresenter::OnDisable() { subscriptions.Clear(); }

}  // namespace Qor::AcceptTermsOfService::Presentation
