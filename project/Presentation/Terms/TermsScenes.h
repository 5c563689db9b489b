#pragma once
#include <memory>
#include <string>

#include "common/AcceptTermsOfService/AcceptTermsOfServiceControllerReactiveAsset.h"
#include "common/AcceptTermsOfService/ConsentInformationReactiveAsset.h"
#include "platform/engine/Forward.h"
#include "platform/engine/Scene.h"
#include "platform/kits/Consent/LocalConsentInformation.h"
#include "platform/services/ILinkOpener.h"

namespace Qor::Falvenor::Presentation {

// What the terms screen is built with.
struct TermsSceneSettings {
    // The addresses the two links open (fixed settings of the scene).
    static constexpr const char* DefaultTermsOfServiceURL =
        "https://www.example.com/falvenor/terms-of-service";
    static constexpr const char* DefaultPrivacyPolicyURL =
        "https://www.example.com/falvenor/privacy-policy";

    std::shared_ptr<AcceptTermsOfService::AcceptTermsOfServiceControllerReactiveAsset> controller;
    std::shared_ptr<AcceptTermsOfService::ConsentInformationReactiveAsset> consent;
    // Opens the links in the system browser; none opens nothing.
    std::shared_ptr<Platform::Services::ILinkOpener> linkOpener;
    std::string termsOfServiceURL = DefaultTermsOfServiceURL;
    std::string privacyPolicyURL = DefaultPrivacyPolicyURL;
};

// The terms-of-service screen "s_AcceptTerms" (canvas order 200, over the loading screen, laid
// out for 540 x 960): the game's name over a dimmed backdrop, a panel with the title "Before you
// play", a short text, the two links ("Terms of Service", "Privacy Policy"), the accept button
// ("Accept and play") and, where the consent kit needs one, a small "Privacy settings" button.
// The screen's AcceptTermsOfServiceUI is on the panel ("Terms Panel"); the buttons are named
// "Terms Of Service", "Privacy Policy", "Accept" and "Privacy Settings".
class TermsScenes final {
public:
    TermsScenes() = delete;

    static constexpr int CanvasOrder = 200;

    static void BuildAcceptTerms(Platform::Engine::Scene scene, const TermsSceneSettings& settings);
    // Registers the builder of "s_AcceptTerms" unless the engine has one.
    static void Register(Platform::Engine::Engine& engine, TermsSceneSettings settings);
};

// The window's consent forms: small pop-ups over everything (canvas order 210, in the persistent
// scene). The consent form asks "Can we use data about how you play?" with "Allow" and "Don't
// allow"; the privacy-options form shows the current answer and lets the player change it. A
// press closes the pop-up and answers.
class ConsentPopUps final : public Platform::Kits::Consent::IConsentForms {
public:
    static constexpr int CanvasOrder = 210;

    explicit ConsentPopUps(Platform::Engine::Engine& engine);

    void ShowConsentForm(
        std::function<void(Platform::Kits::Consent::ConsentChoice)> chosen,
        std::function<void(const Platform::Kits::Consent::ConsentError&)> failed) override;
    void ShowPrivacyOptionsForm(
        Platform::Kits::Consent::ConsentChoice current,
        std::function<void(Platform::Kits::Consent::ConsentChoice)> chosen,
        std::function<void(const Platform::Kits::Consent::ConsentError&)> failed) override;

private:
    void Show(const std::string& title, const std::string& text,
              std::function<void(Platform::Kits::Consent::ConsentChoice)> chosen);

    Platform::Engine::Engine* engine;
};

}  // namespace Qor::Falvenor::Presentation
