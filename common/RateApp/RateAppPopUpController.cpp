/*
 * Decides from stored preferences and the clock whether the rating prompt may appear, loads and
 * unloads its scene, and records how it was closed. All three ways of closing meet in ClosePopUp,
 * which stores the answer, notifies listeners where the reason calls for it, and then unloads. A
 * rating runs as a detached task that holds the controller weakly and closes the prompt when the
 * platform's attempt has ended.
 */
#include "common/RateApp/RateAppPopUpController.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/services/Preferences.h"
#include "platform/tasks/Forget.h"

namespace Qor::RateApp {

using Platform::DateTimeOffset;

RateAppPopUpController::RateAppPopUpController(
    std::shared_ptr<INativeRateAppPopUpDialogProvider> nativeRateAppPopUpDialogProvider,
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider, Platform::TimeSpan skipCooldown,
    std::shared_ptr<Platform::Services::Preferences> preferences)
    : nativeRateAppPopUpDialogProvider(Platform::NotNull(
          std::move(nativeRateAppPopUpDialogProvider), "nativeRateAppPopUpDialogProvider")),
      sceneLoader(Platform::NotNull(std::move(sceneLoader), "sceneLoader")),
      timeProvider(Platform::NotNull(std::move(timeProvider), "timeProvider")),
      skipCooldown(skipCooldown),
      preferences(Platform::NotNull(std::move(preferences), "preferences")) {}

RateAppPopUpController::~RateAppPopUpController() = default;

// A missing or unreadable time counts as the earliest possible date, so the prompt is treated as
// skipped long ago and a damaged entry cannot block it.
DateTimeOffset RateAppPopUpController::LastSkipped() const {
    DateTimeOffset skipped = DateTimeOffset::MinValue;
    if (!preferences->HasKey(AppRatingSkippedKey)) return skipped;
    if (!DateTimeOffset::TryParse(preferences->GetString(AppRatingSkippedKey), skipped))
        return DateTimeOffset::MinValue;
    return skipped;
}

// Either stored answer rules the prompt out for good; otherwise the cooldown decides. With a
// cooldown of 3 days, a skip 2 days ago gives false and one exactly 3 days ago gives true.
bool RateAppPopUpController::CanShowPopUp() const {
    if (preferences->GetInt(AppRatedKey, 0) != 0) return false;
    if (preferences->GetInt(AppRatingDontShowAgainKey, 0) != 0) return false;
    // Compared as a duration, so a cooldown longer than the calendar's past cannot overflow.
    return timeProvider->GetNow() - LastSkipped() >= skipCooldown;
}

void RateAppPopUpController::ShowPopUp() {
    sceneLoader->Load();
    isPopUpLoaded = true;
}

void RateAppPopUpController::TriggerRateApp() {
    // A second tap during a running attempt is dropped, so one attempt cannot be started on top of
    // another.
    if (ratingInProgress) return;
    ratingInProgress = true;
    // weak_from_this needs the controller to be owned by a shared_ptr; otherwise the task could
    // not find it again to close the prompt.
    Platform::Tasks::Forget(RateApp(weak_from_this(), nativeRateAppPopUpDialogProvider));
}

Platform::Tasks::Task<void> RateAppPopUpController::RateApp(
    Weak weak, std::shared_ptr<INativeRateAppPopUpDialogProvider> provider) {
    // Only the task is kept across the wait, not the provider that may hold this rating.
    Platform::Tasks::Task<void> shown = provider->Show();
    provider.reset();
    std::exception_ptr failure;
    try {
        co_await std::move(shown);
    } catch (...) {
        // Held back so the progress flag is cleared first and the player can try again; the
        // rethrow then skips the close, and nothing is stored as rated.
        failure = std::current_exception();
    }
    const auto self = weak.lock();
    if (self) self->ratingInProgress = false;
    if (failure) std::rethrow_exception(failure);
    // The player may have closed the prompt during the wait; that answer stands and is not
    // overwritten. A fallback to the store page also ends normally and counts as rated.
    if (self && self->isPopUpLoaded) self->ClosePopUp(CloseReason::Rated);
}

void RateAppPopUpController::ClosePopUp(CloseReason closeReason) {
    switch (closeReason) {
        case CloseReason::Later:
            preferences->SetString(AppRatingSkippedKey, timeProvider->GetNow().ToString());
            SavePreferences();
            break;
        case CloseReason::DontShowAgain:
            // The skip time is stored here as well, though the flag below already keeps
            // CanShowPopUp false.
            preferences->SetString(AppRatingSkippedKey, timeProvider->GetNow().ToString());
            preferences->SetInt(AppRatingDontShowAgainKey, 1);
            SavePreferences();
            onRatePopUpClosed.OnNext(false);
            break;
        case CloseReason::Rated:
            preferences->SetInt(AppRatedKey, 1);
            SavePreferences();
            onRatePopUpClosed.OnNext(true);
            break;
        default:
            // Thrown before the unload, so an unknown reason leaves the prompt open and nothing
            // stored.
            throw Platform::ArgumentOutOfRangeException("closeReason");
    }
    sceneLoader->Unload();
    isPopUpLoaded = false;
}

// A failed save is logged and swallowed, so the listeners are still told and the scene is still
// unloaded.
void RateAppPopUpController::SavePreferences() {
    try {
        preferences->Save();
    } catch (const std::exception& error) {
        Platform::Log::Warning(std::string("The app-rating answer could not be saved: ") +
                               error.what());
    }
}

}  // namespace Qor::RateApp
