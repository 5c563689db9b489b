/*
 * Checks which analytics events follow from page changes and pop-up requests. The controller under
 * test watches the page and pop-up controllers of the fixture and writes to a service taken from a
 * reactive holder, here a recorder that turns each event into one line of text. A fake clock
 * supplies the time between page changes. Both the analytics controller and the fixture's
 * controllers have to be initialized before a test makes its requests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "common/SceneManagementAnalytics/SceneManagementAnalyticsController.h"
#include "common/TimeProvider/FakeTimeProvider.h"
#include "platform/core/Format.h"
#include "platform/rx/ReactiveProperty.h"
#include "tests/common/SceneManagement/ControllersTestSupport.h"

namespace Qor::SceneManagement::Analytics {
namespace {

using Platform::Kits::IAnalyticsService;

// Keeps each event as "name key=value ...", so a test can compare whole events as strings.
// Overriding two overloads would hide the others of that name, which the using-declaration brings
// back.
class RecordingAnalytics final : public Platform::Kits::NullAnalyticsService {
public:
    using NullAnalyticsService::LogEvent;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override {
        events.push_back(name + " " + parameterName + "=" + parameterValue);
    }
    // Parameters are written in the order in which the container yields them. A value that is not
    // a string has to be a double, since std::get throws for anything else.
    void LogEvent(const std::string& name, const Parameters& parameters) override {
        std::string line = name;
        for (const auto& [key, value] : parameters) {
            line += " " + key + "=";
            if (const auto* text = std::get_if<std::string>(&value))
                line += *text;
            else
                line += Platform::Format("{0}", std::get<double>(value));
        }
        events.push_back(line);
    }
    std::vector<std::string> events;
};

class SceneAnalyticsTest : public Testing::ControllersTest {
protected:
    using Holder = Platform::Rx::ReactiveProperty<std::shared_ptr<IAnalyticsService>>;

    // Without a sink the holder carries a null service, while the recorder itself lives on so that
    // a test can look at it. The controller is returned uninitialized; each test calls Initialize.
    std::shared_ptr<SceneManagementAnalyticsController> Make(bool withSink) {
        auto holder = std::make_shared<Holder>(withSink ? sink : nullptr);
        auto controller = std::make_shared<SceneManagementAnalyticsController>(
            holder, popUpController, pagesController, time);
        return controller;
    }

    std::shared_ptr<RecordingAnalytics> sink = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<TimeProviders::FakeTimeProvider> time =
        std::make_shared<TimeProviders::FakeTimeProvider>();
};

TEST_F(SceneAnalyticsTest, PageAndPopUpEventsCarryTheirParameters) {
    const auto start = Platform::DateTimeOffset::UtcNow();
    time->SetFakeNow(start);
    const auto controller = Make(true);
    controller->Initialize();
    Initialize();
    Settle();
    // Start-up can log events of its own, such as one for the first page. Clearing them leaves
    // just the events that the requests below cause.
    sink->events.clear();

    time->SetFakeNow(start.AddSeconds(2.5));
    pagesController->RequestPageSceneLoad(Page('B'), std::string("TopBar"));
    Settle();
    // The clock now reads 3.0 s and the last page change was at 2.5 s, hence the 0.5 in the second
    // event: the time counts from the previous change, not from the start.
    time->SetFakeNow(start.AddSeconds(3.0));
    pagesController->RequestPageSceneLoad(Page('C'));
    Settle();
    // Pop-up events are logged within the call, so no Settle is needed before the check.
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    popUpController->Load(PopUp("Y"), LoadPopUpMode::Immediate, std::string("Shop"));
    popUpController->Unload(PopUp("Z"));  // not open: still told

    // A request made without a source gives an event with no source entry at all, as for page C
    // and pop-up X.
    EXPECT_EQ(
        sink->events,
        (std::vector<std::string>{
            "open_B from_page_name=A page_name=B source=TopBar "
            "seconds_since_last_page_change=2.5",
            "open_C from_page_name=B page_name=C seconds_since_last_page_change=0.5",
            "open_X popup_name=X", "open_Y popup_name=Y source=Shop", "close_Z popup_name=Z"}));
}

TEST_F(SceneAnalyticsTest, WithoutASinkNoEventIsSentAndNothingFails) {
    const auto controller = Make(false);
    controller->Initialize();
    Initialize();
    Settle();
    // From here on come a page change, a pop-up opening and a closing, each of which logs an event
    // when a service is present.
    pagesController->RequestPageSceneLoad(Page('B'));
    Settle();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    popUpController->Unload(PopUp("X"));
    EXPECT_TRUE(sink->events.empty());
}

TEST_F(SceneAnalyticsTest, DisposeEndsTheEvents) {
    const auto controller = Make(true);
    controller->Initialize();
    Initialize();
    Settle();
    sink->events.clear();
    // A pop-up load logs its event within the call, so an empty list straight after the load shows
    // that the controller has stopped listening.
    controller->Dispose();
    popUpController->Load(PopUp("X"), LoadPopUpMode::Immediate);
    EXPECT_TRUE(sink->events.empty());
}

}  // namespace
}  // namespace Qor::SceneManagement::Analytics
