#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/rx/IDisposable.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/Task.h"

namespace Qor::Platform::Engine {
class EngineHandle;
}
namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::AcceptTermsOfService {

// Who answers the terms gate when the player has not accepted on this device yet.
enum class TermsOfServicePrompt {
    // The accept scene is shown until the player accepts. Every game with a player uses this.
    AskThePlayer,
    // A run without a player (headless, scripted): the gate passes for this run only; nothing is
    // stored, so a player starting the game later on this device is still asked.
    NoPlayer,
};

// The game's terms-of-service gate. The acceptance is the preference "TERMS_OF_SERVICE_ACCEPTED"
// (1 once accepted; missing means 0). AcceptTermsOfServiceAsync passes at once when it holds 1;
// otherwise it loads the accept scene beside the others (through the engine's scene loading) and
// completes when SetTermsOfServiceAccepted is called, which stores 1, saves the preferences and
// unloads the scene. Only the first acceptance counts: a repeated one (a second press of the
// button, or one after the gate passed) is ignored. A save that fails is logged as a warning and
// the game goes on (the player is asked again at the next launch). Without preferences the
// acceptance lasts for this controller only.
//
// The app-tracking step completes at once on this platform (nothing loads its scene).
//
// Dispose unloads the accept scene when it is still shown (a start-up retry or the game's end)
// and ends a gate that still waits as cancelled; nothing is stored. Main thread only.
class AcceptTermsOfServiceController final : public Platform::Rx::IDisposable {
public:
    static constexpr std::string_view AcceptedKey = "TERMS_OF_SERVICE_ACCEPTED";

    // ArgumentNullException "engine" without an engine.
    AcceptTermsOfServiceController(
        std::string acceptPopUpSceneName, std::string iOSAppTrackingPopUpSceneName,
        std::shared_ptr<Platform::Services::Preferences> preferences,
        std::shared_ptr<Platform::Engine::EngineHandle> engine,
        TermsOfServicePrompt prompt = TermsOfServicePrompt::AskThePlayer);
    ~AcceptTermsOfServiceController() override;

    // Completes when the terms are accepted (at once when they were before). Loading a scene that
    // is not registered is the engine's ArgumentException.
    Platform::Tasks::Task<void> AcceptTermsOfServiceAsync();
    void SetTermsOfServiceAccepted();
    // Whether the gate waits for the player now.
    bool IsWaitingForAcceptance() const noexcept { return waiting; }

    Platform::Tasks::Task<void> DetermineAppTrackingAsync();
    void SetAppTrackingDetermined();
    bool IsAppTrackingDetermined() const noexcept { return true; }

    const std::string& AcceptPopUpSceneName() const noexcept { return acceptPopUpSceneName; }
    const std::string& AppTrackingPopUpSceneName() const noexcept {
        return iOSAppTrackingPopUpSceneName;
    }

    void Dispose() override;

private:
    bool IsStoredAccepted() const;
    void UnloadAcceptScene();

    std::string acceptPopUpSceneName;
    std::string iOSAppTrackingPopUpSceneName;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    std::shared_ptr<Platform::Engine::EngineHandle> engine;
    TermsOfServicePrompt prompt;
    Platform::Tasks::CompletionSource<> termsAccepted;
    Platform::Tasks::CompletionSource<> appTrackingDetermined;
    Platform::Tasks::Task<void> sceneLoad;
    bool acceptedWithoutPreferences = false;
    bool waiting = false;
    bool sceneRequested = false;
};

}  // namespace Qor::AcceptTermsOfService
