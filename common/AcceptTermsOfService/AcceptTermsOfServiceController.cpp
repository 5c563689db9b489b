#include "common/AcceptTermsOfService/AcceptTermsOfServiceController.h"

#include <exception>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineHandle.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"

namespace Qor::AcceptTermsOfService {

namespace {

// Unloads the scene once its load has ended (an unload of a scene still loading is refused);
// a scene that is gone already, or going, is left alone.
Platform::Tasks::Task<void> UnloadWhenLoaded(std::shared_ptr<Platform::Engine::EngineHandle> engine,
                                             std::string name, Platform::Tasks::Task<void> load) {
    try {
        co_await load;
    } catch (...) {
        co_return;  // the load's own failure is the start-up's
    }
    Platform::Engine::Engine* running = engine->TryGet();
    if (running == nullptr) co_return;
    const Platform::Engine::Scene scene = running->GetScene(name);
    if (!scene.IsValid() || !scene.IsLoaded()) co_return;
    Platform::Tasks::Task<void> unload;
    try {
        unload = running->Unload(name);
    } catch (const Platform::InvalidOperationException&) {
        co_return;  // already unloading
    }
    co_await unload;
}

}  // namespace

AcceptTermsOfServiceController::AcceptTermsOfServiceController(
    std::string acceptPopUpSceneName, std::string iOSAppTrackingPopUpSceneName,
    std::shared_ptr<Platform::Services::Preferences> preferences,
    std::shared_ptr<Platform::Engine::EngineHandle> engine, TermsOfServicePrompt prompt)
    : acceptPopUpSceneName(std::move(acceptPopUpSceneName)),
      iOSAppTrackingPopUpSceneName(std::move(iOSAppTrackingPopUpSceneName)),
      preferences(std::move(preferences)),
      engine(Platform::NotNull(std::move(engine), "engine")),
      prompt(prompt) {}

AcceptTermsOfServiceController::~AcceptTermsOfServiceController() = default;

bool AcceptTermsOfServiceController::IsStoredAccepted() const {
    if (!preferences) return acceptedWithoutPreferences;
    return preferences->GetInt(AcceptedKey, 0) == 1;
}

Platform::Tasks::Task<void> AcceptTermsOfServiceController::AcceptTermsOfServiceAsync() {
    termsAccepted = Platform::Tasks::CompletionSource<>();
    waiting = false;
    if (IsStoredAccepted()) {
        termsAccepted.TrySetResult();
    } else if (prompt == TermsOfServicePrompt::NoPlayer) {
        Platform::Log::Warning(
            "The terms of service have not been accepted on this device; with no player in this "
            "run the game goes on without storing an acceptance");
        termsAccepted.TrySetResult();
    } else {
        waiting = true;
        sceneRequested = true;
        sceneLoad = engine->Get().LoadAdditive(acceptPopUpSceneName);
        Platform::Tasks::Forget(sceneLoad);
    }
    return termsAccepted.Task();
}

void AcceptTermsOfServiceController::SetTermsOfServiceAccepted() {
    // Only the first acceptance counts: a second press of the button while the scene is going
    // away, or an acceptance after the gate has passed, changes nothing.
    if (!waiting) return;
    waiting = false;
    if (preferences) {
        preferences->SetInt(AcceptedKey, 1);
        try {
            preferences->Save();
        } catch (const std::exception& error) {
            Platform::Log::Warning(
                std::string("The acceptance of the terms of service could not be saved: ") +
                error.what());
        }
    } else {
        acceptedWithoutPreferences = true;
    }
    termsAccepted.TrySetResult();
    UnloadAcceptScene();
}

void AcceptTermsOfServiceController::UnloadAcceptScene() {
    if (!sceneRequested) return;
    sceneRequested = false;
    Platform::Tasks::Forget(UnloadWhenLoaded(engine, acceptPopUpSceneName, sceneLoad));
}

Platform::Tasks::Task<void> AcceptTermsOfServiceController::DetermineAppTrackingAsync() {
    appTrackingDetermined.TrySetResult();
    return appTrackingDetermined.Task();
}

void AcceptTermsOfServiceController::SetAppTrackingDetermined() {
    appTrackingDetermined.TrySetResult();
    // Nothing loads the app-tracking scene on this platform; unload it only if someone did.
    Platform::Engine::Engine* running = engine->TryGet();
    if (running == nullptr) return;
    const Platform::Engine::Scene scene = running->GetScene(iOSAppTrackingPopUpSceneName);
    if (scene.IsValid())
        Platform::Tasks::Forget(UnloadWhenLoaded(engine, iOSAppTrackingPopUpSceneName,
                                                 Platform::Tasks::CompletedTask()));
}

void AcceptTermsOfServiceController::Dispose() {
    // A gate still waiting ends cancelled, so that nothing waits on it for ever (and whatever
    // awaits it is released).
    if (waiting) termsAccepted.TrySetCanceled();
    waiting = false;
    try {
        UnloadAcceptScene();
    } catch (...) {
        Platform::Log::Exception(std::current_exception(), "closing the terms of service");
    }
}

}  // namespace Qor::AcceptTermsOfService
