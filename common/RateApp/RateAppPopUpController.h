#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/RateApp/INativeRateAppPopUpDialogProvider.h"
#include "common/RateApp/IRateAppPopUpController.h"
#include "common/SceneManagement/ISceneLoader.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/core/TimeSpan.h"
#include "platform/rx/Subject.h"

namespace Qor::Platform::Services {
class Preferences;
}

namespace Qor::RateApp {

// The app-rating prompt over the key-value preferences. Make it with std::make_shared. Main
// thread only.
//
// Stored answers: "APP_RATED" (integer, 1 once rated), "APP_RATING_DONT_SHOW_AGAIN" (integer, 1
// once the player asked never to be asked again) and "APP_RATING_SKIPPED" (text, the moment of
// the last later or do-not-show-again close as the round-trip ISO-8601 text of the time
// provider's now, "2024-01-15T10:00:00.0000000+01:00"). The flags only ever become 1. A skip
// text that does not read as such a date counts as absent, as if the player never skipped.
//
// CanShowPopUp: neither flag is set and at least the skip cooldown has passed since the stored
// skip (at exactly the cooldown it is true again).
//
// ShowPopUp loads the pop-up (no source text) and marks it loaded.
//
// TriggerRateApp starts the native provider's Show without waiting for it; when it has ended and
// the pop-up is still loaded, the prompt closes as rated. A second trigger while one rating is
// still running is ignored, so a double tap opens one rating sheet. A failure of the provider
// reaches the engine log and closes nothing.
//
// ClosePopUp(reason):
//   Later: stores now under "APP_RATING_SKIPPED"; raises nothing.
//   DontShowAgain: stores now under "APP_RATING_SKIPPED" and 1 under
//     "APP_RATING_DONT_SHOW_AGAIN"; raises OnRatePopUpClosed(false).
//   Rated: stores 1 under "APP_RATED"; raises OnRatePopUpClosed(true).
//   Any other value: ArgumentOutOfRangeException "closeReason" before anything is stored.
// Then the preferences are saved (a failure is logged as a warning and the answers stay in
// memory), the pop-up is unloaded through the loader (also when it was not loaded) and marked
// not loaded.
class RateAppPopUpController final : public IRateAppPopUpController,
                                     public std::enable_shared_from_this<RateAppPopUpController> {
public:
    enum class CloseReason : std::int32_t { Later = 0, Rated = 1, DontShowAgain = 2 };

    static constexpr std::string_view AppRatedKey = "APP_RATED";
    static constexpr std::string_view AppRatingSkippedKey = "APP_RATING_SKIPPED";
    static constexpr std::string_view AppRatingDontShowAgainKey = "APP_RATING_DONT_SHOW_AGAIN";

    // ArgumentNullException "nativeRateAppPopUpDialogProvider", "sceneLoader", "timeProvider"
    // or "preferences" for a missing one.
    RateAppPopUpController(
        std::shared_ptr<INativeRateAppPopUpDialogProvider> nativeRateAppPopUpDialogProvider,
        std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader,
        std::shared_ptr<TimeProviders::ITimeProvider> timeProvider, Platform::TimeSpan skipCooldown,
        std::shared_ptr<Platform::Services::Preferences> preferences);
    RateAppPopUpController(const RateAppPopUpController&) = delete;
    RateAppPopUpController& operator=(const RateAppPopUpController&) = delete;
    ~RateAppPopUpController() override;

    Platform::Rx::IObservable<bool>& OnRatePopUpClosed() override { return onRatePopUpClosed; }
    void ClosePopUp() override { ClosePopUp(CloseReason::Later); }
    void DontShowPopUpAgain() override { ClosePopUp(CloseReason::DontShowAgain); }
    void TriggerRateApp() override;
    void ShowPopUp() override;
    bool CanShowPopUp() const override;
    bool IsPopUpLoaded() const override { return isPopUpLoaded; }

    void ClosePopUp(CloseReason closeReason);

    // The stored skip moment; MinValue when none is stored or the text does not read as a date.
    Platform::DateTimeOffset LastSkipped() const;

private:
    using Weak = std::weak_ptr<RateAppPopUpController>;
    static Platform::Tasks::Task<void> RateApp(
        Weak self, std::shared_ptr<INativeRateAppPopUpDialogProvider> provider);
    void SavePreferences();

    std::shared_ptr<INativeRateAppPopUpDialogProvider> nativeRateAppPopUpDialogProvider;
    std::shared_ptr<SceneManagement::ISceneLoader> sceneLoader;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::TimeSpan skipCooldown;
    bool isPopUpLoaded = false;
    Platform::Rx::Subject<bool> onRatePopUpClosed;
    std::shared_ptr<Platform::Services::Preferences> preferences;
    bool ratingInProgress = false;
};

}  // namespace Qor::RateApp
