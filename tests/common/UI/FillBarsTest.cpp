/*
 * Tests the fill bars and the loading screen's presenter on an engine that is stepped by hand, one
 * Frame at a time. Bars are wired on inactive nodes, so activating the node is the moment a bar
 * first shows its value. The tests then write to a bar's model or to the bootstrap progress, run
 * enough frames for the animation and read back pivots, widths, slider values, colours and texts.
 * Frame counts stand for time at 60 frames a second: 24 frames are 0.4 s.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/Bootstrap/BootstrapRunner.h"
#include "common/UI/Bootstrapping/BootstrapPresenter.h"
#include "common/UI/FillBar.h"
#include "common/UI/FillBarReactiveFloatProperty.h"
#include "common/UI/FillBarStepToWholeNumbers.h"
#include "common/UI/MaskFillBar.h"
#include "common/UI/SliderFillBar.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "platform/world/WorldServices.h"
#include "tests/common/Bootstrap/BootstrapTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::UI {
namespace {

using Platform::UI::Testing::UITest;

class FillBarTest : public UITest {
protected:
    // The canvas member is initialised before this body runs, so the canvas exists before the
    // world services are installed. Constructors of derived fixtures run after both and can place
    // nodes at once.
    FillBarTest() { Platform::World::WorldServices::Install(engine); }

    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
};

// --- FillBar -------------------------------------------------------------------------------------

class PivotFillBar : public FillBarTest {
protected:
    // The node is made inactive before the bar is added, so nothing is enabled until a test says
    // so. By then the references, the pivots and the model's 0.25 are all in place.
    PivotFillBar() {
        Platform::Engine::Node& frame = PlaceImage(canvas, "Bar", {0, 0, 200, 20}).GetNode();
        frame.SetActive(false);
        fill = &Place(frame, "Fill", {0, 0, 200, 20});
        flash =
            &PlaceImage(frame, "Flash", {0, 0, 200, 20}, Platform::Color::White.WithAlpha(0.0f));
        bar = &frame.AddComponent<FillBar>();
        bar->fillBarTransform = Platform::Engine::WeakRef<Platform::UI::RectTransform>(*fill);
        bar->flashGraphics.emplace_back(*flash);
        bar->emptyPivotX = 1.0f;
        bar->fullPivotX = 0.0f;
        bar->Model().Set(0.25f);
    }
    // With pivot 1 for empty and 0 for full, a value v shows as 1 - v: 0.25 gives 0.75.
    float Pivot() const { return fill->Pivot().x; }

    Platform::UI::RectTransform* fill = nullptr;
    Platform::UI::Image* flash = nullptr;
    FillBar* bar = nullptr;
};

TEST_F(PivotFillBar, SetsTheEnablingFramesValueAtOnceAndAnimatesLaterOnes) {
    bar->GetNode().SetActive(true);
    EXPECT_FLOAT_EQ(Pivot(), 0.75f);
    EXPECT_TRUE(bar->IsFirstFrameSinceEnabled());
    bar->Model().Set(0.5f);  // still the enabling frame
    EXPECT_FLOAT_EQ(Pivot(), 0.5f);
    Frame();
    EXPECT_FALSE(bar->IsFirstFrameSinceEnabled());

    bar->Model().Set(1.5f);  // clamped to full
    Frame();
    // One frame into the animation from 0.5 to 0 the pivot must still be on its way; a snap would
    // already read 0.
    EXPECT_GT(Pivot(), 0.0f);
    EXPECT_GT(flash->GetColor().a, 0.5f);  // opaque at first, fading
    for (int i = 0; i < 23; ++i) Frame();  // 0.4 s in all
    EXPECT_FLOAT_EQ(Pivot(), 0.0f);
    EXPECT_FLOAT_EQ(flash->GetColor().a, 0.0f);
    EXPECT_FALSE(bar->IsAnimating());
}

// Only the component is disabled and its node stays active, yet the pivot still runs from 0.75 to
// the empty 1. The 30 frames are 0.5 s, longer than the 0.4 s animation.
TEST_F(PivotFillBar, DisablingAfterTheFirstFrameAnimatesTowardsEmpty) {
    bar->GetNode().SetActive(true);
    Frame();
    bar->SetEnabled(false);
    EXPECT_TRUE(bar->IsAnimating());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_FLOAT_EQ(Pivot(), 1.0f);
}

// The node is never activated here: validation alone places the pivot, from fillValue (1 - 0.1 =
// 0.9) and not from the model's 0.25. A NaN value counts as empty instead of reaching the
// transform.
TEST_F(PivotFillBar, TheEditorShowsTheFillValue) {
    bar->fillValue = 0.1f;
    bar->ValidateInEditor();
    EXPECT_FLOAT_EQ(Pivot(), 0.9f);
    EXPECT_FLOAT_EQ(bar->PivotOf(std::nanf("")), 1.0f);
}

// --- FillBarReactiveFloatProperty ----------------------------------------------------------------

class ReactiveFloatFillBar : public FillBarTest {
protected:
    ReactiveFloatFillBar() {
        Platform::Engine::Node& frame = PlaceImage(canvas, "Bar", {0, 0, 200, 20}).GetNode();
        frame.SetActive(false);
        // The visuals are a child of the bar's node, so hiding them leaves the bar itself active
        // and able to show them again.
        visuals = &Place(frame, "Visuals", {0, 0, 200, 20}).GetNode();
        fill = &Place(*visuals, "Fill", {0, 0, 200, 20});
        bar = &frame.AddComponent<FillBarReactiveFloatProperty>();
        bar->fillBarTransform = Platform::Engine::WeakRef<Platform::UI::RectTransform>(*fill);
        bar->visuals = Platform::Engine::WeakRef<Platform::Engine::Node>(*visuals);
        // A change of any size between 0 and 1 takes 0.25 s, which is 15 frames; the tests wait
        // 20.
        bar->changeAnimationCurveByDelta =
            Platform::Animation::AnimationCurve::Constant(0.0f, 1.0f, 0.25f);
        bar->Model().Set(0.2f);
    }
    float Pivot() const { return fill->Pivot().x; }

    Platform::Engine::Node* visuals = nullptr;
    Platform::UI::RectTransform* fill = nullptr;
    FillBarReactiveFloatProperty* bar = nullptr;
};

// Unlike FillBar above, only the one value delivered by enabling snaps: 0.6 is set in the same
// frame and already animates.
TEST_F(ReactiveFloatFillBar, TheEnablingValueSnapsAndEveryLaterOneAnimates) {
    bar->GetNode().SetActive(true);
    EXPECT_FLOAT_EQ(Pivot(), 0.8f);  // snapped
    bar->Model().Set(0.6f);
    EXPECT_TRUE(bar->IsAnimating());  // the next one animates
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_FLOAT_EQ(Pivot(), 0.4f);

    // Disabled and enabled again: the value delivered by the enabling snaps, the next animates.
    bar->SetEnabled(false);
    for (int i = 0; i < 20; ++i) Frame();
    // Set while the bar is disabled, so 0.9 arrives with the enabling and is the value that snaps,
    // to 1 - 0.9 = 0.1.
    bar->Model().Set(0.9f);
    bar->SetEnabled(true);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_NEAR(Pivot(), 0.1f, 1e-6f);
    bar->Model().Set(0.5f);
    EXPECT_TRUE(bar->IsAnimating());
}

// Visibility follows the model at once, with no Frame between setting a value and checking it, so
// it doesn't wait for the pivot's animation to end.
TEST_F(ReactiveFloatFillBar, HidesItsVisualsWhenFullAndShowsThemBelow) {
    bar->hideIfFull = true;
    bar->GetNode().SetActive(true);
    bar->Model().Set(1.0f);
    EXPECT_FALSE(visuals->ActiveSelf());
    bar->Model().Set(0.99f);
    EXPECT_TRUE(visuals->ActiveSelf());
}

// The curve gives 0 s for every change, so there is no animation to divide by. The mapping runs
// from 0 to 0.5, so a full 1 becomes 0.5 and the pivot 1 - 0.5 = 0.5.
TEST_F(ReactiveFloatFillBar, ADurationOfNothingSetsThePivotAtOnce) {
    bar->changeAnimationCurveByDelta = Platform::Animation::AnimationCurve::Constant(0, 1, 0.0f);
    bar->overrideMapping = true;
    bar->mappingCurve = Platform::Animation::AnimationCurve::Linear(0, 0, 1, 0.5f);
    bar->GetNode().SetActive(true);
    bar->Model().Set(1.0f);
    EXPECT_FALSE(bar->IsAnimating());
    EXPECT_FLOAT_EQ(Pivot(), 0.5f);  // mapped to a half
}

// --- FillBarStepToWholeNumbers -------------------------------------------------------------------

struct StepCase {
    // Used as the suffix of the test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    int min;
    int max;
    // The expected count is max - min, and 0 when that is negative: 7 - 2 = 5, 3 - 0 = 3, while 2
    // - 5 shows none.
    int shownDividers;
};

class StepDividers : public FillBarTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepDividers, ShowOnePerStepOfTheRange) {
    Platform::Engine::Node& node = PlaceImage(canvas, "Steps", {0, 0, 200, 20}).GetNode();
    node.SetActive(false);
    auto& slider = node.AddComponent<Platform::UI::Slider>();
    auto& bar = node.AddComponent<FillBarStepToWholeNumbers>();
    bar.slider = Platform::Engine::WeakRef<Platform::UI::Slider>(slider);
    std::vector<Platform::Engine::Node*> dividers;
    for (int i = 0; i < 5; ++i) {
        dividers.push_back(&Place(node, "Divider", {0, 0, 2, 20}).GetNode());
        bar.dividers.emplace_back(*dividers.back());
    }
    auto& maxText = Place(node, "Max", {0, 0, 40, 20}).GetNode();
    maxText.AddComponent<Platform::UI::Label>();
    auto& maxView = maxText.AddComponent<TextView>();
    bar.maxValueText = Platform::Engine::WeakRef<TextView>(maxView);
    bar.range = {GetParam().min, GetParam().max};
    node.SetActive(true);
    int shown = 0;
    for (auto* divider : dividers) shown += divider->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, GetParam().shownDividers);
    // Together with the count above, this proves that the dividers shown are the first ones in the
    // list and that the rest are hidden.
    for (int i = 0; i < GetParam().shownDividers; ++i)
        EXPECT_TRUE(dividers[static_cast<std::size_t>(i)]->ActiveSelf());
    EXPECT_TRUE(slider.WholeNumbers());
    EXPECT_EQ(maxView.GetText(), std::to_string(GetParam().max));
}

INSTANTIATE_TEST_SUITE_P(Ranges, StepDividers,
                         ::testing::Values(StepCase{"TwoToSeven", 2, 7, 5},
                                           StepCase{"ZeroToThree", 0, 3, 3},
                                           StepCase{"Empty", 4, 4, 0},
                                           StepCase{"Reversed", 5, 2, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The model is a share of the range: 2 + 0.5 x (7 - 2) = 4.5, floored to 4. After SetRange the
// same rule gives 0.99 x 10 = 9.9, floored to 9, so the last step is reached only by a full model.
TEST_F(FillBarTest, AStepBarFloorsItsNormalisedModel) {
    Platform::Engine::Node& node = PlaceImage(canvas, "Steps", {0, 0, 200, 20}).GetNode();
    node.SetActive(false);
    auto& slider = node.AddComponent<Platform::UI::Slider>();
    auto& bar = node.AddComponent<FillBarStepToWholeNumbers>();
    bar.slider = Platform::Engine::WeakRef<Platform::UI::Slider>(slider);
    Platform::Engine::Node& text = Place(node, "Current", {0, 0, 40, 20}).GetNode();
    text.AddComponent<Platform::UI::Label>();
    auto& current = text.AddComponent<TextView>();
    bar.currentValueText = Platform::Engine::WeakRef<TextView>(current);
    bar.range = {2, 7};
    bar.useNormalizedValue = true;
    bar.Model().Set(0.5f);
    node.SetActive(true);
    EXPECT_FLOAT_EQ(slider.Value(), 4.0f);  // floor of 4.5
    EXPECT_EQ(current.GetText(), "4");
    bar.SetRange({0, 10});
    bar.Model().Set(0.99f);
    EXPECT_FLOAT_EQ(slider.Value(), 9.0f);
}

// --- SliderFillBar ------------------------------------------------------------------------------

class SliderBar : public FillBarTest {
protected:
    SliderBar() {
        Platform::Engine::Node& node = PlaceImage(canvas, "Energy", {0, 0, 200, 20}).GetNode();
        node.SetActive(false);
        slider = &node.AddComponent<Platform::UI::Slider>();
        fill = &PlaceImage(node, "Fill", {0, 0, 200, 20});
        Platform::Engine::Node& text = Place(node, "Amount", {0, 0, 80, 20}).GetNode();
        text.AddComponent<Platform::UI::Label>();
        view = &text.AddComponent<TextView>();
        bar = &node.AddComponent<SliderFillBar>();
        bar->slider = Platform::Engine::WeakRef<Platform::UI::Slider>(*slider);
        bar->textView = Platform::Engine::WeakRef<TextView>(*view);
        bar->fillGraphics.emplace_back(*fill);
        bar->fillingColor = Platform::Color::Yellow;
        bar->filledColor = Platform::Color::Green;
        bar->maxAmount = 10;
    }
    // The first call sets the amount before activating the node, so enabling already finds it.
    // Later calls only change the model of an active bar.
    void Show(float amount) {
        bar->Model().Set(amount);
        if (!bar->GetNode().ActiveSelf()) bar->GetNode().SetActive(true);
    }

    Platform::UI::Slider* slider = nullptr;
    Platform::UI::Image* fill = nullptr;
    TextView* view = nullptr;
    SliderFillBar* bar = nullptr;
};

// The text is cut to a whole number while the slider keeps the fraction: 9.7 reads "9/10" but
// fills 0.97. The filled colour needs the full amount, so 9.7 is still yellow.
TEST_F(SliderBar, AFullAmountIsColouredFilledAndShownOutOfItsMaximum) {
    Show(10);
    EXPECT_EQ(fill->GetColor(), Platform::Color::Green);
    EXPECT_EQ(view->GetText(), "10/10");
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Show(9.7f);
    EXPECT_EQ(fill->GetColor(), Platform::Color::Yellow);
    EXPECT_EQ(view->GetText(), "9/10");
    EXPECT_FLOAT_EQ(slider->Value(), 0.97f);
    bar->overrideTextToMax = true;
    Show(10);
    EXPECT_EQ(view->GetText(), "MAX");
}

// A plain division by the maximum would give infinity for 3 / 0. The slider must stay at 0
// instead, also for a NaN amount, while the text still reports both numbers.
TEST_F(SliderBar, AMaximumOfNothingIsAnEmptyBar) {
    bar->maxAmount = 0;
    Show(3);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    EXPECT_FALSE(std::isnan(slider->Value()));
    EXPECT_EQ(view->GetText(), "3/0");
    Show(std::nanf(""));
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

// The animation lasts 0.5 s, or 30 frames, so each wait of 40 frames outlasts it. After two frames
// towards 8 the next value cuts in: the text jumps to 8 and the slider then falls from 0.8 towards
// 0.4.
TEST_F(SliderBar, ANewValueFinishesTheRunningAnimationAndGoesOnFromItsTarget) {
    bar->animateDuration = 0.5f;
    Show(2);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(view->GetText(), "2/10");
    bar->Model().Set(8);
    Frame();
    Frame();
    EXPECT_TRUE(bar->IsAnimating());
    bar->Model().Set(4);  // the 2 -> 8 animation jumps to 8, then 8 -> 4
    EXPECT_EQ(view->GetText(), "8/10");
    Frame();
    EXPECT_LT(slider->Value(), 0.8f);
    EXPECT_GT(slider->Value(), 0.4f);
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(view->GetText(), "4/10");
}

// --- MaskFillBar --------------------------------------------------------------------------------

TEST_F(FillBarTest, AMaskBarWidensItsTargetInItsRange) {
    Platform::Engine::Node& node = PlaceImage(canvas, "Xp", {0, 0, 300, 20}).GetNode();
    node.SetActive(false);
    auto& mask = Place(node, "Mask", {0, 0, 0, 20});
    auto& bar = node.AddComponent<MaskFillBar>();
    bar.target = Platform::Engine::WeakRef<Platform::UI::RectTransform>(mask);
    // Half of the model is 20 + 0.5 x 200 = 120 wide. The change of 120 is measured against the
    // range's 200, which gives the 0.6 below.
    bar.widthRange = {20, 220};
    bar.durationByDelta = Platform::Animation::AnimationCurve::Linear(0, 0, 1, 1);
    bar.Model().Set(0.5f);
    node.SetActive(true);  // from 0 to 120: a relative change of 0.6, 0.6 s
    EXPECT_TRUE(bar.IsAnimating());
    // 0.6 s is 36 frames; one more makes sure that the animation has ended.
    for (int i = 0; i < 37; ++i) Frame();
    EXPECT_FLOAT_EQ(mask.Size().x, 120.0f);
    EXPECT_FLOAT_EQ(mask.Size().y, 20.0f);
    EXPECT_FLOAT_EQ(bar.WidthOf(2.0f), 220.0f);
}

// The range spans 10 - 10 = 0, so a change measured against it would divide by zero. The mask must
// still go from 50 to 10, with no error or exception logged on the way.
TEST_F(FillBarTest, AnEmptyWidthRangeIsABarOfThatWidthNotNaN) {
    Platform::LogCapture log;
    Platform::Engine::Node& node = PlaceImage(canvas, "Xp", {0, 0, 300, 20}).GetNode();
    node.SetActive(false);
    auto& mask = Place(node, "Mask", {0, 0, 50, 20});
    auto& bar = node.AddComponent<MaskFillBar>();
    bar.target = Platform::Engine::WeakRef<Platform::UI::RectTransform>(mask);
    bar.widthRange = {10, 10};
    bar.Model().Set(0.7f);
    node.SetActive(true);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(mask.Size().x, 10.0f);
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
}

// --- BootstrapPresenter -------------------------------------------------------------------------

// The entry bootstrapper reports the progress the test sets; each run fails while `failures` is
// above 0, else never ends.
class ScriptedEntry final : public Tests::BootstrapTesting::ScriptedBootstrapper {
public:
    // The lambda is handed to the base before failures and never are constructed, so it may only
    // be called once the object is complete. It also keeps this, which ties it to this one object.
    ScriptedEntry()
        : ScriptedBootstrapper([this](ScriptedBootstrapper&, Platform::Tasks::CancellationToken) {
              if (failures > 0) {
                  --failures;
                  return Tests::BootstrapTesting::Failed(
                      Platform::InvalidOperationException("No connection."));
              }
              // Nothing completes this source, so the run stays pending and the progress is moved
              // by the test alone.
              return never.Task();
          }) {}
    Platform::Rx::IReadOnlyReactiveProperty<float>& Progress() override { return progress; }

    Platform::Rx::ReactiveProperty<float> progress{0.0f};
    int failures = 0;
    Platform::Tasks::CompletionSource<> never;
};

class BootstrapPresenterTest : public FillBarTest {
protected:
    BootstrapPresenterTest() {
        Platform::Engine::Node& screen = Place(canvas, "Loading", {0, 0, 540, 960}).GetNode();
        screen.SetActive(false);
        Platform::Engine::Node& frame = PlaceImage(screen, "Bar", {20, 800, 500, 30}).GetNode();
        fill = &Place(frame, "Fill", {0, 0, 500, 30});
        bar = &frame.AddComponent<FillBar>();
        bar->fillBarTransform = Platform::Engine::WeakRef<Platform::UI::RectTransform>(*fill);
        loadingText = &Place(screen, "Loading Text", {0, 0, 10, 10}).GetNode();
        generic = &Place(screen, "Generic Error", {0, 0, 10, 10}).GetNode();
        network = &Place(screen, "Network Error", {0, 0, 10, 10}).GetNode();
        presenter = &screen.AddComponent<Bootstrapping::BootstrapPresenter>();
        presenter->fillBar = Platform::Engine::WeakRef<FillBar>(*bar);
        presenter->genericErrorContainer =
            Platform::Engine::WeakRef<Platform::Engine::Node>(*generic);
        presenter->networkErrorContainer =
            Platform::Engine::WeakRef<Platform::Engine::Node>(*network);
        presenter->initalLoadingTextContainer =
            Platform::Engine::WeakRef<Platform::Engine::Node>(*loadingText);
        presenter->bootstrapper = runner;
        runner->Initialize(Platform::TimeSpan::FromSeconds(600));
        screen.SetActive(true);
        Frame();  // the presenter starts
    }
    // Frames until the bar's value reaches `value`; the seconds that took.
    double SecondsUntil(float value) {
        // The limit of 2000 frames, about 33 s, turns a bar that stalls into a failed time check
        // instead of an endless loop.
        int frames = 0;
        while (presenter->BarValue() < value && frames < 2000) {
            Frame();
            ++frames;
        }
        return static_cast<double>(frames) * Dt;
    }

    Platform::LogCapture quiet;
    // Declared before the runner because the runner's initialiser takes it; members are built in
    // the order of declaration.
    std::shared_ptr<ScriptedEntry> entry = std::make_shared<ScriptedEntry>();
    std::shared_ptr<Tests::BootstrapTesting::TestRunner> runner =
        std::make_shared<Tests::BootstrapTesting::TestRunner>(
            Tests::BootstrapTesting::TestRunner::AssetList{}, entry);
    Platform::UI::RectTransform* fill = nullptr;
    FillBar* bar = nullptr;
    Platform::Engine::Node* loadingText = nullptr;
    Platform::Engine::Node* generic = nullptr;
    Platform::Engine::Node* network = nullptr;
    Bootstrapping::BootstrapPresenter* presenter = nullptr;
};

// The first half takes 1.5 s. Progress is still 0.1 at halfway, behind the bar, so the factor is
// 0.5 and the second half takes 1.5 / 0.5 = 3 s. HasBarLoaded turns true with the first progress,
// long before the bar is full.
TEST_F(BootstrapPresenterTest, TheBarStartsWithTheFirstProgressAndTakesFourAndAHalfSecondsBehind) {
    EXPECT_FALSE(presenter->HasBarLoaded());
    EXPECT_FALSE(generic->ActiveSelf());
    EXPECT_FALSE(network->ActiveSelf());
    Frame();
    EXPECT_EQ(presenter->BarValue(), 0.0f);
    entry->progress.Set(0.1f);
    EXPECT_TRUE(presenter->HasBarLoaded());
    EXPECT_NEAR(SecondsUntil(0.5f), 1.5, 2.0 * Dt);
    EXPECT_NEAR(SecondsUntil(1.0f), 3.0, 2.0 * Dt);
    EXPECT_FLOAT_EQ(presenter->LoadingSpeedFactor(), 0.5f);
    // The fill bar follows the presenter's value with an animation of its own, so the pivot gets
    // another second to arrive.
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_FLOAT_EQ(fill->Pivot().x, 0.0f);  // the bar is full
}

TEST_F(BootstrapPresenterTest, AheadOfHalfwayTheSecondHalfTakesThreeQuartersOfASecond) {
    entry->progress.Set(0.2f);
    EXPECT_NEAR(SecondsUntil(0.5f), 1.5, 2.0 * Dt);
    // Set just as the bar reaches halfway: 0.8 is ahead of 0.5, so the factor is 2 and the rest
    // takes 1.5 / 2 = 0.75 s.
    entry->progress.Set(0.8f);
    EXPECT_NEAR(SecondsUntil(1.0f), 0.75, 2.0 * Dt);
    EXPECT_FLOAT_EQ(presenter->LoadingSpeedFactor(), 2.0f);
    EXPECT_FLOAT_EQ(presenter->LastBootstrapProgress(), 0.8f);
}

TEST_F(BootstrapPresenterTest, RetriesShowTheGenericPanelTwiceThenTheNetworkPanel) {
    // The panels as each retry leaves them (this watch comes after the presenter's).
    std::vector<std::string> shown;
    auto watch = runner->OnRetry().Subscribe([this, &shown](const Platform::Rx::Unit&) {
        // Joins the names of all the visible parts, so two panels at once, or a loading text left
        // on, would change the string and fail the comparison.
        shown.push_back(std::string(loadingText->ActiveSelf() ? "text " : "") +
                        (generic->ActiveSelf() ? "generic" : "") +
                        (network->ActiveSelf() ? "network" : ""));
    });
    runner->Reset();
    // Set after the reset and before the new start, so exactly the next four runs fail. The fifth
    // stays pending, and the loop ends at four entries or after 40 s of frames.
    entry->failures = 4;
    runner->Initialize(Platform::TimeSpan::FromSeconds(600));
    for (int i = 0; i < 60 * 40 && shown.size() < 4; ++i) Frame();
    EXPECT_EQ(shown, (std::vector<std::string>{"generic", "generic", "network", "network"}));
}

}  // namespace
}  // namespace Qor::UI
