#pragma once
#include <memory>

#include "common/Initalizables/IInitializable.h"
#include "platform/core/DateTimeOffset.h"
#include "platform/kits/Analytics/IAnalyticsService.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/IDisposable.h"
#include "platform/rx/IReadOnlyReactiveProperty.h"

namespace Qor::SceneManagement {
class IPageSceneController;
class PopUpSceneController;
}  // namespace Qor::SceneManagement
namespace Qor::TimeProviders {
class ITimeProvider;
}

namespace Qor::SceneManagement::Analytics {

// Turns page changes and pop-up openings and closings into analytics events:
//   page loaded      "open_<page>" with "from_page_name" (only with a previous page),
//                    "page_name", "source" (only when not empty) and
//                    "seconds_since_last_page_change" (since the previous page event, or since
//                    Initialize, in UTC wall-clock seconds)
//   pop-up loaded    "open_<pop-up>" with "popup_name" alone, or with "popup_name" and "source"
//                    when a source is given
//   pop-up unloaded  "close_<pop-up>" with "popup_name"
// The sink is read once, at Initialize, from the holder's current value; while there is none
// (an empty holder) no event is sent and nothing fails. Dispose ends the subscriptions.
class SceneManagementAnalyticsController final : public IInitializable,
                                                 public Platform::Rx::IDisposable {
public:
    using SinkHolder =
        Platform::Rx::IReadOnlyReactiveProperty<std::shared_ptr<Platform::Kits::IAnalyticsService>>;

    SceneManagementAnalyticsController(std::shared_ptr<SinkHolder> analyticsServiceHolder,
                                       std::shared_ptr<PopUpSceneController> popUpSceneController,
                                       std::shared_ptr<IPageSceneController> pageSceneController,
                                       std::shared_ptr<TimeProviders::ITimeProvider> timeProvider);
    ~SceneManagementAnalyticsController() override;

    void Initialize() override;
    void Dispose() override;

private:
    std::shared_ptr<SinkHolder> analyticsServiceHolder;
    std::shared_ptr<PopUpSceneController> popUpSceneController;
    std::shared_ptr<IPageSceneController> pageSceneController;
    std::shared_ptr<TimeProviders::ITimeProvider> timeProvider;
    Platform::Rx::CompositeDisposable subscriptions;
    Platform::Kits::IAnalyticsService::Parameters parameters;
    Platform::DateTimeOffset lastPageChangeTimestamp{};
    std::shared_ptr<Platform::Kits::IAnalyticsService> analyticsService;
};

}  // namespace Qor::SceneManagement::Analytics
