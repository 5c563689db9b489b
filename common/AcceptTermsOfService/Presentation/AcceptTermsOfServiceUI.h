#pragma once
#include <memory>
#include <string>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceControllerReactiveAsset.h"
#include "common/AcceptTermsOfService/ConsentInformationReactiveAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/WeakRef.h"
#include "platform/kits/Consent/IConsentInformation.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/services/ILinkOpener.h"
#include "platform/ui/Button.h"

namespace Qor::AcceptTermsOfService::Presentation {

// The accept scene's screen. While enabled: the terms button opens `termsOfServiceURL` and the
// privacy button `privacyPolicyURL` through `linkOpener` (the system browser), and the accept
// button accepts the terms through the holder's controller (a controller not there yet, or a
// repeated press, does nothing). The addresses are fixed settings of the scene; the link opener
// refuses anything but a plain https address.
class AcceptTermsOfServiceUI final : public Platform::Engine::Component {
public:
    // --- scene data ---
    std::shared_ptr<AcceptTermsOfServiceControllerReactiveAsset> controller;
    Platform::Engine::WeakRef<Platform::UI::Button> termsOfServiceButton;
    std::string termsOfServiceURL;
    Platform::Engine::WeakRef<Platform::UI::Button> privacyPolicyButton;
    std::string privacyPolicyURL;
    Platform::Engine::WeakRef<Platform::UI::Button> acceptButton;
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Open(const std::string& url) const;

    Platform::Rx::CompositeDisposable subscriptions;
};

// The app-tracking scene's screen: while enabled its continue button is interactable; a press
// makes it non-interactable and completes the app-tracking step through the holder's controller.
class AcceptIOSAppTrackingUI final : public Platform::Engine::Component {
public:
    std::shared_ptr<AcceptTermsOfServiceControllerReactiveAsset> controller;
    Platform::Engine::WeakRef<Platform::UI::Button> continueButton;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Rx::CompositeDisposable subscriptions;
};

// The button that opens the consent kit's privacy-options form (the kit from its holder). Enabled,
// it hides its own node unless the kit says privacy options are required; otherwise a press asks
// the kit for the form, and a form error is written to the error log as "<code>:<message>".
class PrivacySettingsButtonPresenter final : public Platform::Engine::Component {
public:
    Platform::Engine::WeakRef<Platform::UI::Button> button;
    std::shared_ptr<ConsentInformationReactiveAsset> consent;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Rx::CompositeDisposable subscriptions;
};

}  // namespace Qor::AcceptTermsOfService::Presentation
