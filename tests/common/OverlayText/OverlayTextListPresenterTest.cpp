/*
 * Checks how overlay messages are spread over a fixed ring of views, how long each stays, and how
 * colour, animation and missing pieces are handled. A message added to the controller goes through
 * the asset to the list presenter, which writes it to the next view and shows that view through
 * its handler. The fixture advances the engine by fixed steps, so display times can be stated as
 * frame numbers. Results are read from the last frame drawn, from the labels themselves, which
 * keep their text after hiding, and from a log the animations share.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Animations/SerializableAnimation.h"
#include "common/OverlayText/OverlayTextController.h"
#include "common/OverlayText/OverlayTextControllerReactiveAsset.h"
#include "common/OverlayText/Presentation/OverlayTextListPresenter.h"
#include "common/UI/TextView.h"
#include "platform/core/Color.h"
#include "platform/engine/Engine.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"
#include "tests/support/Assertions.h"

namespace Qor::OverlayText::Presentation {
namespace {

using ActiveAnimations::ActiveHandler;
using Platform::Color;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Texts = std::vector<std::string>;

// Lasts a number of frames and logs its play and end.
class LoggedAnimation final : public Animations::SerializableAnimation {
public:
    LoggedAnimation(std::string name, int frames, std::shared_ptr<Texts> log)
        : name(std::move(name)), frames(frames), log(std::move(log)) {}
    // The start is logged before the coroutine is created, so it appears as soon as the handler
    // calls Play and not a frame later.
    Platform::Tasks::Task<void> Play(Callback onComplete,
                                     Platform::Tasks::CancellationToken token) override {
        log->push_back(name + " play");
        return Run(name, frames, log, std::move(onComplete), std::move(token));
    }
    void Skip() override {}
    void Reset() override {}

private:
    // Static and with its parameters by value: they are copied into the coroutine's frame, so a
    // running animation does not depend on this object still being there after a suspension.
    static Platform::Tasks::Task<void> Run(std::string name, int frames, std::shared_ptr<Texts> log,
                                           Callback onComplete,
                                           Platform::Tasks::CancellationToken token) {
        for (int i = 0; i < frames; ++i) co_await Platform::Tasks::NextFrame(token);
        log->push_back(name + " end");
        // The callback may be empty, and calling an empty std::function would throw.
        if (onComplete) onComplete();
    }
    std::string name;
    int frames;
    std::shared_ptr<Texts> log;
};

// The overlay scene: a canvas with a ring of views (label, text view and active handler on one
// node each) and the list presenter on the canvas's node, drawn to a null backend. Frames are a
// quarter second, and a view stays shown for one second (four frames) after its latest message:
// a message added before frame n is drawn in frames n to n + 2 and hidden from frame n + 3 on.
class OverlayTextListTest : public ::testing::Test {
protected:
    static constexpr float Dt = 0.25f;
    static constexpr float DisplaySeconds = 1.0f;

    // The controller is bound before Build, so the presenter has one from its start; a test that
    // wants none clears the asset first.
    OverlayTextListTest() { asset->SetValue(controller); }

    // Creates the canvas, `viewCount` views and the presenter, and activates them only once
    // everything is set. Without a log the handlers get no animations, so views appear and vanish
    // at once; with one, showing and hiding take two frames each and are logged. A count of 0
    // gives a presenter with no views at all.
    OverlayTextListPresenter& Build(int viewCount, std::shared_ptr<Texts> animationLog = nullptr) {
        Node& root = scene.CreateRoot("Overlay");
        root.SetActive(false);  // configured before anything is created, as a scene builder does
        root.AddComponent<Platform::UI::Canvas>();
        std::vector<WeakRef<UI::TextView>> textViews;
        std::vector<WeakRef<ActiveHandler>> handlers;
        for (int i = 0; i < viewCount; ++i) {
            Node& node = root.CreateChild("View " + std::to_string(i));
            Platform::UI::RectTransform::Of(node).SetSizeDelta({400.0f, 40.0f});
            labels.push_back(&node.AddComponent<Platform::UI::Label>());
            textViews.emplace_back(node.AddComponent<UI::TextView>());
            auto& handler = node.AddComponent<ActiveHandler>();
            if (animationLog) {
                handler.SetShowAnimation(
                    std::make_shared<LoggedAnimation>("show", 2, animationLog));
                handler.SetHideAnimation(
                    std::make_shared<LoggedAnimation>("hide", 2, animationLog));
            }
            handlers.emplace_back(handler);
        }
        auto& presenter = root.AddComponent<OverlayTextListPresenter>();
        presenter.SetController(asset);
        presenter.SetTextViews(std::move(textViews));
        presenter.SetActiveHandlers(std::move(handlers));
        presenter.SetActiveDurationInSeconds(DisplaySeconds);
        root.SetActive(true);
        return presenter;
    }

    // Runs frames until `frame` frames have run in all.
    void RunTo(int frame) {
        while (framesRun < frame) {
            engine.Step(Dt);
            ++framesRun;
        }
    }

    // The overlay texts of the last frame drawn, in drawing order.
    Texts Visible() const { return backend->LastFrame().PlainTexts(); }

    // Every view's label text, shown or not, in ring order.
    Texts ViewTexts() const {
        Texts texts;
        for (const Platform::UI::Label* label : labels) texts.push_back(label->Text());
        return texts;
    }

    // The order of these members matters: the scene comes from the engine and the UI system is
    // built on the engine and the backend, so both must exist before it and are destroyed after
    // it.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_OverlayText");
    std::shared_ptr<Platform::Render::NullRenderBackend> backend =
        std::make_shared<Platform::Render::NullRenderBackend>();
    Platform::UI::UISystem ui{engine, backend};
    std::shared_ptr<OverlayTextController> controller = std::make_shared<OverlayTextController>();
    std::shared_ptr<OverlayTextControllerReactiveAsset> asset =
        ReactiveAssets::LoadAsset<OverlayTextControllerReactiveAsset>("OverlayText");
    std::vector<Platform::UI::Label*> labels;
    int framesRun = 0;
};

// --- The ring --------------------------------------------------------------------------------

struct Message {
    int beforeFrame;
    const char* text;
};

struct RingCase {
    const char* name;
    std::vector<Message> messages;
    int checkAfterFrame;
    Texts visible;    // drawing order
    Texts viewTexts;  // ring order, shown or not
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type; a failure then prints the case's name.
void PrintTo(const RingCase& c, std::ostream* out) { *out << c.name; }

class OverlayTextRing : public OverlayTextListTest,
                        public ::testing::WithParamInterface<RingCase> {};

TEST_P(OverlayTextRing, ShowsEachMessageInTheNextViewForItsDisplayTime) {
    const RingCase& c = GetParam();
    Build(3);
    for (const Message& message : c.messages) {
        // Stops one frame short, so that the named frame is the first to draw the message. For {3,
        // "D"} two frames run, then D is added and frame 3 draws it.
        RunTo(message.beforeFrame - 1);
        controller->Add(message.text);
    }
    RunTo(c.checkAfterFrame);

    EXPECT_EQ(Visible(), c.visible);
    // Hiding a view leaves its text in place, so this shows which view took each message even
    // after its time is up.
    EXPECT_EQ(ViewTexts(), c.viewTexts);
}

// With three views the fourth message returns to view 0, so the labels read D, B, C while the
// drawing order is B, C, D, newest last. In the restart cases D is added before frame 3 and is
// drawn in frames 3 to 5, though the view's first message would have ended in frame 4. In
// TheRingAdvancesEvenWhenAnEarlierViewIsFree view 0 is hidden again by frame 5, yet B still goes
// to view 1.
INSTANTIATE_TEST_SUITE_P(
    Table, OverlayTextRing,
    ::testing::Values(RingCase{"NothingBeforeTheFirstMessage", {}, 2, {}, {"", "", ""}},
                      RingCase{
                          "ShownUntilTheLastFrameOfItsTime", {{1, "A"}}, 3, {"A"}, {"A", "", ""}},
                      RingCase{"HiddenOnceItsTimeIsUp", {{1, "A"}}, 4, {}, {"A", "", ""}},
                      RingCase{"ThreeMessagesTakeThreeViewsNewestOnTop",
                               {{1, "A"}, {1, "B"}, {1, "C"}},
                               1,
                               {"A", "B", "C"},
                               {"A", "B", "C"}},
                      RingCase{"AFourthReplacesTheFirstAtOnceAndDrawsOnTop",
                               {{1, "A"}, {1, "B"}, {1, "C"}, {1, "D"}},
                               1,
                               {"B", "C", "D"},
                               {"D", "B", "C"}},
                      RingCase{"AFifthReplacesTheSecond",
                               {{1, "A"}, {1, "B"}, {1, "C"}, {1, "D"}, {1, "E"}},
                               1,
                               {"C", "D", "E"},
                               {"D", "E", "C"}},
                      RingCase{"AReplacingMessageRestartsTheViewsTime",
                               {{1, "A"}, {1, "B"}, {1, "C"}, {3, "D"}},
                               5,
                               {"D"},
                               {"D", "B", "C"}},
                      RingCase{"TheRestartedTimeEndsInItsTurn",
                               {{1, "A"}, {1, "B"}, {1, "C"}, {3, "D"}},
                               6,
                               {},
                               {"D", "B", "C"}},
                      RingCase{"TheRingAdvancesEvenWhenAnEarlierViewIsFree",
                               {{1, "A"}, {5, "B"}},
                               5,
                               {"B"},
                               {"A", "B", ""}},
                      RingCase{"TheRingWrapsRound",
                               {{1, "A"}, {1, "B"}, {1, "C"}, {5, "D"}},
                               5,
                               {"D"},
                               {"D", "B", "C"}}),
    [](const ::testing::TestParamInfo<RingCase>& info) { return std::string(info.param.name); });

// --- Colour ----------------------------------------------------------------------------------

struct ColourCase {
    const char* name;
    bool colourFirst;  // the first message in red
    std::optional<Color> second;
    Color drawn;  // the colour the second message is drawn in
};

void PrintTo(const ColourCase& c, std::ostream* out) { *out << c.name; }

class OverlayTextColour : public OverlayTextListTest,
                          public ::testing::WithParamInterface<ColourCase> {};

// One view takes both messages, so a colour left over from the first would show in the second. The
// markup around one word must be gone from the drawn text, while the colour of the draw command is
// the one given to Add, or white.
TEST_P(OverlayTextColour, TintsTheWholeView) {
    const ColourCase& c = GetParam();
    Build(1);
    RunTo(1);
    if (c.colourFirst)
        controller->Add("first", Color::Red);
    else
        controller->Add("first");
    if (c.second)
        controller->Add("<color=#00FF00>second</color> message", *c.second);
    else
        controller->Add("<color=#00FF00>second</color> message");
    RunTo(2);

    const Platform::Render::DrawCommand* drawn = backend->LastFrame().FindText("second message");
    // Stops the test here when the text was not drawn, since the next check reads through the
    // pointer.
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->color, c.drawn);
    EXPECT_EQ(Visible(), Texts{"second message"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, OverlayTextColour,
    ::testing::Values(ColourCase{"WithoutAColourItIsWhite", false, std::nullopt, Color{1, 1, 1, 1}},
                      ColourCase{"WithoutAColourAfterARedMessageItIsWhiteAgain", true, std::nullopt,
                                 Color{1, 1, 1, 1}},
                      ColourCase{"AGivenColourIsTheLabels", false, Color::Red, Color::Red},
                      ColourCase{"AHalfTransparentColourIsKept", true,
                                 Color{0.2f, 0.4f, 0.6f, 0.5f}, Color{0.2f, 0.4f, 0.6f, 0.5f}}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

// --- Animation and timing of one view --------------------------------------------------------

TEST_F(OverlayTextListTest, AMessageForAShownViewOnlyChangesItsTextAndExtendsItsTime) {
    auto log = std::make_shared<Texts>();
    Build(1, log);
    RunTo(1);  // the handler starts hidden
    EXPECT_EQ(*log, Texts{});

    controller->Add("first");
    RunTo(2);
    EXPECT_EQ(*log, Texts{"show play"});
    controller->Add("second", Color::Yellow);  // still shown: the text and colour change only
    RunTo(5);  // the first message's time would have ended in frame 5
    EXPECT_EQ(*log, (Texts{"show play", "show end"}));
    EXPECT_EQ(Visible(), Texts{"second"});
    EXPECT_EQ(backend->LastFrame().FindText("second")->color, Color::Yellow);

    RunTo(6);  // four frames after the second message the hide starts
    EXPECT_EQ(*log, (Texts{"show play", "show end", "hide play"}));
    EXPECT_EQ(Visible(), Texts{"second"});  // still drawn while it animates out
    // The hide animation lasts two frames from frame 6, and the view leaves the screen only when
    // it has ended.
    RunTo(8);
    EXPECT_EQ(*log, (Texts{"show play", "show end", "hide play", "hide end"}));
    EXPECT_EQ(Visible(), Texts{});
}

TEST_F(OverlayTextListTest, EveryViewIsHiddenWithoutAnimationWhenThePresenterIsCreated) {
    auto log = std::make_shared<Texts>();
    Build(3, log);
    // An empty label could pass for a hidden one, so each gets a text that would turn up in
    // Visible if its view were still shown.
    for (Platform::UI::Label* label : labels) label->SetText("placeholder");
    RunTo(1);

    EXPECT_EQ(Visible(), Texts{});
    EXPECT_EQ(*log, Texts{});
}

// --- Lost messages and the controller's asset ------------------------------------------------

TEST_F(OverlayTextListTest, AMessageAddedWhileThePresenterIsDisabledIsLost) {
    OverlayTextListPresenter& presenter = Build(3);
    RunTo(1);
    // Disabling stops the presenter from listening, and the controller does not repeat messages.
    // The next one lands in view 0, which shows that the lost message did not advance the ring
    // either.
    presenter.SetEnabled(false);
    controller->Add("lost");
    presenter.SetEnabled(true);
    RunTo(2);
    EXPECT_EQ(Visible(), Texts{});

    controller->Add("shown");
    RunTo(3);
    EXPECT_EQ(Visible(), Texts{"shown"});
    EXPECT_EQ(ViewTexts(), (Texts{"shown", "", ""}));
}

TEST_F(OverlayTextListTest, AMessageAddedBeforeTheOverlayExistsIsLost) {
    // The asset already holds the controller here; what is missing is a subscriber, since the
    // presenter is not built yet.
    controller->Add("lost");
    Build(3);
    RunTo(2);
    EXPECT_EQ(Visible(), Texts{});
}

TEST_F(OverlayTextListTest, ThePresenterFollowsTheControllerTheAssetHolds) {
    // Goes through three states of the asset: empty, holding the first controller, and holding its
    // replacement. Only messages from the controller held at that moment arrive. The view showing
    // "bound" survives the change, and the next message takes the view after it.
    asset->SetValue(nullptr);
    Build(3);
    RunTo(1);
    controller->Add("before the controller is bound");

    auto replacement = std::make_shared<OverlayTextController>();
    asset->SetValue(controller);
    controller->Add("bound");
    asset->SetValue(replacement);
    controller->Add("from the replaced controller");
    replacement->Add("from the new controller");
    RunTo(2);

    EXPECT_EQ(Visible(), (Texts{"bound", "from the new controller"}));
}

// --- Incomplete scene data -------------------------------------------------------------------

TEST_F(OverlayTextListTest, WithoutViewsMessagesAreDropped) {
    OverlayTextListPresenter& presenter = Build(0);
    RunTo(1);
    controller->Add("nowhere");
    RunTo(2);
    EXPECT_EQ(Visible(), Texts{});
    // With no views there is nothing to advance to, so the index stays at its start.
    EXPECT_EQ(presenter.CurrentIndex(), 0);
}

TEST_F(OverlayTextListTest, AViewWithoutAHandlerStillTakesItsText) {
    OverlayTextListPresenter& presenter = Build(2);
    // `auto` makes a copy of the list, so the shorter one takes effect only through
    // SetActiveHandlers. That leaves two text views and one handler.
    auto handlers = presenter.ActiveHandlers();
    handlers.pop_back();
    presenter.SetActiveHandlers(handlers);
    RunTo(1);

    controller->Add("A");
    controller->Add("B");
    controller->Add("C");
    RunTo(2);

    EXPECT_EQ(ViewTexts(), (Texts{"C", "B"}));
    EXPECT_EQ(Visible(), Texts{"C"});  // view 1 has no handler: it stays hidden
    // The index names the view the next message will take. A, B and C go to views 0, 1 and 0, so
    // the next is view 1; the view without a handler still counts as a step of the ring.
    EXPECT_EQ(presenter.CurrentIndex(), 1);
}

struct DurationCase {
    float seconds;
};

class OverlayTextDuration : public ::testing::TestWithParam<DurationCase> {};

// A refused value must leave the earlier one standing, here the default. NaN needs a case of its
// own because each ordered comparison with it is false, so a test for "less than zero" alone would
// let it pass. The presenter is used without a node or a scene, as the setter needs neither.
TEST_P(OverlayTextDuration, RefusesADisplayTimeThatIsNegativeOrNotFinite) {
    OverlayTextListPresenter presenter;
    EXPECT_THROW_MESSAGE(presenter.SetActiveDurationInSeconds(GetParam().seconds),
                         Platform::ArgumentOutOfRangeException,
                         "The display time must be a finite number of seconds that is not "
                         "negative");
    EXPECT_EQ(presenter.ActiveDurationInSeconds(),
              OverlayTextListPresenter::DefaultActiveDurationInSeconds);
}

INSTANTIATE_TEST_SUITE_P(Table, OverlayTextDuration,
                         ::testing::Values(DurationCase{-0.5f},
                                           DurationCase{std::numeric_limits<float>::infinity()},
                                           DurationCase{std::numeric_limits<float>::quiet_NaN()}));

}  // namespace
}  // namespace Qor::OverlayText::Presentation
