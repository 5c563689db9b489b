/*
 * Listens to the pop-up and page controllers and logs an analytics event for each scene that opens
 * or closes there. Initialize fixes the starting time and the sink and then subscribes, so the
 * handlers find both ready. The handlers run against this object's own state: a parameter set that
 * is cleared and refilled, and the time of the last logged page change. Dispose, also run by the
 * destructor, detaches them.
 */
#include "common/SceneManagementAnalytics/SceneManagementAnalyticsController.h"

#include <utility>

#include "common/SceneManagement/IPageSceneController.h"
#include "common/SceneManagement/IScene.h"
#include "common/SceneManagement/PopUpSceneController.h"
#include "common/TimeProvider/ITimeProvider.h"
#include "platform/core/Exceptions.h"

namespace Qor::SceneManagement::Analytics {

SceneManagementAnalyticsController::SceneManagementAnalyticsController(
    std::shared_ptr<SinkHolder> holder, std::shared_ptr<PopUpSceneController> popUps,
    std::shared_ptr<IPageSceneController> pages, std::shared_ptr<TimeProviders::ITimeProvider> time)
    : analyticsServiceHolder(std::move(holder)),
      popUpSceneController(std::move(popUps)),
      pageSceneController(std::move(pages)),
      timeProvider(std::move(time)) {
    // The checks read the members because the arguments have already been moved from.
    if (!analyticsServiceHolder) throw Platform::ArgumentNullException("analyticsServiceHolder");
    if (!popUpSceneController) throw Platform::ArgumentNullException("popUpSceneController");
    if (!pageSceneController) throw Platform::ArgumentNullException("pageSceneController");
    if (!timeProvider) throw Platform::ArgumentNullException("timeProvider");
}

SceneManagementAnalyticsController::~SceneManagementAnalyticsController() { Dispose(); }

// Call it once: a second call would add another set of subscriptions and log every event twice.
void SceneManagementAnalyticsController::Initialize() {
    lastPageChangeTimestamp = timeProvider->GetNowUTC();
    analyticsService =
        analyticsServiceHolder->HasValue() ? analyticsServiceHolder->Value() : nullptr;
    subscriptions.Add(popUpSceneController->OnPopUpLoaded().Subscribe(
        [this](const PopUpSceneController::PopUpLoaded& loaded) {
            if (!analyticsService || !loaded.scene) return;
            const std::string& name = loaded.scene->SceneName();
            // Only a missing source takes the short form; one that is present but empty is still
            // sent, unlike on page events.
            if (!loaded.source) {
                analyticsService->LogEvent("open_" + name, "popup_name", name);
                return;
            }
            parameters.Clear();
            parameters.Add("popup_name", name);
            parameters.Add("source", *loaded.source);
            analyticsService->LogEvent("open_" + name, parameters);
        }));
    subscriptions.Add(popUpSceneController->OnPopUpUnloaded().Subscribe(
        [this](const std::shared_ptr<IScene>& scene) {
            if (!analyticsService || !scene) return;
            analyticsService->LogEvent("close_" + scene->SceneName(), "popup_name",
                                       scene->SceneName());
        }));
    subscriptions.Add(pageSceneController->OnPageLoaded().Subscribe([this](const PageLoaded& page) {
        // Leaving here keeps the old timestamp, so the next logged page also counts the time since
        // then.
        if (!analyticsService || !page.scene) return;
        // Read once and used both for the difference and as the new timestamp, so no time is lost
        // between two page events.
        const auto now = timeProvider->GetNowUTC();
        parameters.Clear();
        if (page.previous) parameters.Add("from_page_name", page.previous->SceneName());
        parameters.Add("page_name", page.scene->SceneName());
        if (page.source && !page.source->empty()) parameters.Add("source", *page.source);
        // A tick is 100 nanoseconds, so 35,000,000 ticks between two pages are sent as 3.5
        // seconds.
        parameters.Add(
            "seconds_since_last_page_change",
            static_cast<double>(now.UtcTicks() - lastPageChangeTimestamp.UtcTicks()) / 1e7);
        analyticsService->LogEvent("open_" + page.scene->SceneName(), parameters);
        lastPageChangeTimestamp = now;
    }));
}

// The handlers capture a bare this, so they must be detached before the object goes away.
void SceneManagementAnalyticsController::Dispose() { subscriptions.Clear(); }

}  // namespace Qor::SceneManagement::Analytics
