/*
 * Drives a button through simulated pointer frames and checks the selection states it is given and
 * the clicks it raises. The tests use the base fixture's pointer helpers, which hand one input
 * state to the UI system and step the engine once, so a gesture is a run of frames. An image to
 * the right of the button gives the pointer somewhere else to go. Two tables cover the order of
 * states and the conditions for a click; single tests cover a button made interactable again,
 * handlers on ancestors and a handler that throws.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

// On lies inside the 100 x 100 button at the top left; Off, at x = 500, lies inside the Elsewhere
// image, which spans x from 400 to 800.
constexpr Vector2 On{50, 50};
constexpr Vector2 Off{500, 50};

// A button that writes every state it is given, "~" marking an instant one.
class RecordingButton : public Button {
public:
    std::vector<std::string> states;

protected:
    void DoStateTransition(SelectionState next, bool instant) override {
        states.push_back(std::string(SelectionStateName(next)) + (instant ? "~" : ""));
    }
};

class SelectableTest : public UITest {
protected:
    // The button is enabled as it is added, so its first state is already recorded when a test
    // body starts.
    void SetUp() override {
        canvas = &NewCanvas("Canvas").GetNode();
        PlaceImage(*canvas, "Elsewhere", {400, 0, 400, 600});
        button = &PlaceButton<RecordingButton>(*canvas, "Button", {0, 0, 100, 100});
        clicks = 0;
        subscription = button->OnClick().Subscribe([this](const Rx::Unit&) { ++clicks; });
    }

    Engine::Node* canvas = nullptr;
    RecordingButton* button = nullptr;
    int clicks = 0;
    Rx::Disposable subscription;
};

// A scenario of pointer frames and the states the button is given (after its first, instant
// Normal on enable) and the clicks it raises.
class SelectionSequence;

struct SequenceCase {
    const char* name;
    std::function<void(SelectionSequence&)> run;
    std::vector<std::string> states;
    int clicks;
};

// The using declarations make the protected helpers public, because the scenarios are lambdas
// outside the class and could not call them otherwise.
class SelectionSequence : public SelectableTest,
                          public ::testing::WithParamInterface<SequenceCase> {
public:
    using SelectableTest::Frame;
    using SelectableTest::MoveTo;
    using SelectableTest::Pointer;
    using SelectableTest::Press;
    using SelectableTest::Release;
    using SelectableTest::Tap;
    RecordingButton& GetButton() { return *button; }
    Engine::Node& GetCanvas() { return *canvas; }
    // Fills in the pointer fields as well as one touch with id 1, so a single finger arrives both
    // ways in one frame; the TouchTap row expects one click from it, not two.
    static Platform::Input::InputState Touch(Vector2 at, bool pressed, bool held, bool released,
                                             Platform::Input::TouchPhase phase) {
        Platform::Input::InputState state = Pointer(at, pressed, held, released);
        state.touches.push_back({1, at, phase});
        return state;
    }
};

TEST_P(SelectionSequence, GivesTheStatesInOrder) {
    std::vector<std::string> expected{"Normal~"};
    expected.insert(expected.end(), GetParam().states.begin(), GetParam().states.end());
    GetParam().run(*this);
    EXPECT_EQ(button->states, expected);
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelectionSequence,
    ::testing::Values(SequenceCase{"MouseOverPressReleaseLeave",
                                   [](SelectionSequence& t) {
                                       // Hovering gives Highlighted, the press Pressed, and the
                                       // release Selected together with the click. Moving off adds
                                       // no state, since being selected does not depend on where
                                       // the pointer is.
                                       t.MoveTo(On);
                                       t.Press(On);
                                       t.Release(On);
                                       t.MoveTo(Off);
                                       t.Press(Off);  // a press elsewhere takes the selection away
                                       t.Release(Off);
                                   },
                                   {"Highlighted", "Pressed", "Selected", "Normal"},
                                   1},
                      SequenceCase{"TouchTap",
                                   [](SelectionSequence& t) {
                                       using Platform::Input::TouchPhase;
                                       t.Frame(SelectionSequence::Touch(On, true, true, false,
                                                                        TouchPhase::Began));
                                       t.Frame(SelectionSequence::Touch(On, false, false, true,
                                                                        TouchPhase::Ended));
                                       t.Frame();
                                   },
                                   {"Highlighted", "Pressed", "Selected"},
                                   1},
                      SequenceCase{"PressSlideOffRelease",
                                   [](SelectionSequence& t) {
                                       // With no move first, the press frame gives Highlighted and
                                       // then Pressed. The press also selects the button, so it
                                       // ends Selected, but a release over Elsewhere raises no
                                       // click.
                                       t.Press(On);
                                       t.MoveTo(Off, true);
                                       t.Release(Off);
                                   },
                                   {"Highlighted", "Pressed", "Selected"},
                                   0},
                      SequenceCase{"PressOffReleaseOn",
                                   [](SelectionSequence& t) {
                                       // The press belongs to Elsewhere, so arriving with the
                                       // pointer held only highlights the button, and the release
                                       // over it neither selects nor clicks.
                                       t.Press(Off);
                                       t.MoveTo(On, true);
                                       t.Release(On);
                                   },
                                   {"Highlighted"},
                                   0},
                      SequenceCase{"NotInteractable",
                                   [](SelectionSequence& t) {
                                       t.GetButton().SetInteractable(false);
                                       t.MoveTo(On);
                                       t.Tap(On);
                                       // No frame follows, so Highlighted comes from the setter
                                       // itself. The pointer was still tracked over the button
                                       // while it was disabled, and the tap did not select it, or
                                       // the state would be Selected.
                                       t.GetButton().SetInteractable(true);
                                   },
                                   {"Disabled", "Highlighted"},
                                   0},
                      SequenceCase{"GroupTurnsInteractableOff",
                                   [](SelectionSequence& t) {
                                       // The group sits on the canvas root above the button, so
                                       // its flag reaches the button while the button's own flag
                                       // stays on.
                                       t.GetCanvas().AddComponent<CanvasGroup>().SetInteractable(
                                           false);
                                       t.Frame();
                                       t.Tap(On);
                                   },
                                   {"Disabled"},
                                   0},
                      SequenceCase{"TapBetweenFrames",
                                   [](SelectionSequence& t) { t.Tap(On); },
                                   {"Highlighted", "Pressed", "Selected"},
                                   1}),
    [](const auto& info) { return std::string(info.param.name); });

// Whether a tap clicks, by the button's own flag, its enabled flag and a group above it.
struct ClickCase {
    const char* name;
    bool interactable;
    bool enabled;
    bool groupInteractable;
    int clicks;
};

class ButtonClicks : public SelectableTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClickOnlyWhileInteractable) {
    const ClickCase& c = GetParam();
    button->SetInteractable(c.interactable);
    button->SetEnabled(c.enabled);
    canvas->AddComponent<CanvasGroup>().SetInteractable(c.groupInteractable);
    Frame();
    // The first gesture packs press and release into one frame and the second spreads them over
    // two, so a row that clicks at all expects 2.
    Tap(On);
    Press(On);
    Release(On);
    EXPECT_EQ(clicks, c.clicks);
    // All three conditions must hold: in the Disabled row, true && false && true gives false
    // although both interactable flags are on.
    EXPECT_EQ(button->IsInteractable(), c.interactable && c.enabled && c.groupInteractable);
}

INSTANTIATE_TEST_SUITE_P(Table, ButtonClicks,
                         ::testing::Values(ClickCase{"Interactable", true, true, true, 2},
                                           ClickCase{"OwnFlagOff", false, true, true, 0},
                                           ClickCase{"Disabled", true, false, true, 0},
                                           ClickCase{"GroupOff", true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectableTest, ClicksAgainOnceMadeInteractable) {
    button->SetInteractable(false);
    Tap(On);
    button->SetInteractable(true);
    Tap(On);
    // The tap made while the flag was off is dropped, not held back for later, so only the second
    // one counts.
    EXPECT_EQ(clicks, 1);
}

TEST_F(SelectableTest, DeliversPointerEventsToHandlersOnAncestors) {
    struct Recorder : Engine::Component,
                      IPointerDownHandler,
                      IPointerUpHandler,
                      IPointerClickHandler {
        std::vector<std::string>* log = nullptr;
        void OnPointerDown(PointerEventData&) override { log->push_back("down"); }
        void OnPointerUp(PointerEventData&) override { log->push_back("up"); }
        void OnPointerClick(PointerEventData&) override { log->push_back("click"); }
    };
    std::vector<std::string> log;
    Engine::Node& panel = Place(*canvas, "Panel", {0, 200, 200, 200}).GetNode();
    panel.AddComponent<Recorder>().log = &log;
    // Icon is placed relative to the panel's top left, so it covers (10, 210) to (60, 260) on
    // screen and the tap at (20, 220) lands on it. It has no handlers of its own, so the events
    // climb to the panel.
    PlaceImage(panel, "Icon", {10, 10, 50, 50});
    Frame();
    Tap({20, 220});
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
}

TEST_F(SelectableTest, AnErrorInAHandlerIsLoggedAndTheFrameGoesOn) {
    LogCapture capture;
    auto failing = button->OnClick().Subscribe(
        [](const Rx::Unit&) { throw InvalidOperationException("click failed"); });
    // The handler throws inside this frame; if the exception got out of the engine step, the test
    // would fail before reaching the checks below.
    Tap(On);
    Frame();
    EXPECT_EQ(capture.Messages(LogLevel::Exception), std::vector<std::string>{"click failed"});
    // The counting subscriber still gets its click although another subscriber threw.
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Qor::Platform::UI
