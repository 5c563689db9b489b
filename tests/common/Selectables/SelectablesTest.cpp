/*
 * Exercises the animations that move a selectable between its states, and the button, toggle and
 * holdable button that use them. A probe animation records each sample with its value and frame,
 * which lets the tests check timing, fall-back to the normal state, cancelling and the effect of
 * the curve. The control tests then send pointer input through the UI fixture frame by frame and
 * read the probe, the control's state or its click events. Expected counts rest on a frame rate of
 * 60 a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ColorPalettes/ApplyShadedColor.h"
#include "common/Selectables/ApplyShadedColorSelectableAnimation.h"
#include "common/Selectables/ColorSelectableAnimation.h"
#include "common/Selectables/CompositeSelectableAnimation.h"
#include "common/Selectables/CustomButton.h"
#include "common/Selectables/CustomToggle.h"
#include "common/Selectables/FadeSelectableAnimation.h"
#include "common/Selectables/HoldableCustomButton.h"
#include "common/Selectables/OffsetSelectableAnimation.h"
#include "common/Selectables/ScaleSelectableAnimation.h"
#include "platform/core/Log.h"
#include "platform/tasks/CancellationSource.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Selectables::Presentation {
namespace {

using Platform::Color;
using Platform::UI::SelectionState;

// The single number identifies a state: the value that reaches Sample tells which state's config
// the animation picked.
struct ProbeConfig : SelectableAnimationStateConfig {
    float value = 0.0f;
};

// Records what the transition routine does.
class Probe final : public SelectableAnimation<ProbeConfig> {
public:
    // This and the next two vectors grow together, one entry for each call to Sample, so the same
    // index describes the same call in all three.
    std::vector<float> samples;
    std::vector<float> sampledValues;
    std::vector<std::int64_t> sampleFrames;
    // A transition that is cancelled or still running has been counted in starts but not in ends.
    int starts = 0;
    int ends = 0;
    std::int64_t endFrame = -1;

protected:
    void OnStartAnimation() override { ++starts; }
    void OnEndAnimation() override {
        ++ends;
        endFrame = Platform::Tasks::FrameLoop::Current().FrameCount();
    }
    void Sample(float t, const ProbeConfig& config) override {
        samples.push_back(t);
        sampledValues.push_back(config.value);
        sampleFrames.push_back(Platform::Tasks::FrameLoop::Current().FrameCount());
    }
};

class SelectableAnimationTest : public Platform::UI::Testing::UITest {
protected:
    std::shared_ptr<Probe> probe = std::make_shared<Probe>();
};

TEST_F(SelectableAnimationTest, AQuarterSecondAtSixtyFramesASecondSamplesAboutFifteenTimes) {
    probe->pressed.value = 7.0f;
    Frame();  // a frame has run: its delta is 1/60
    Platform::Tasks::Task<void> running = probe->TransitionToPressed(0.25f, {});
    EXPECT_EQ(probe->starts, 1);
    EXPECT_EQ(probe->samples.size(), 1u);  // the first sample runs at the call
    // The loop is bounded, so a transition that never completes fails the assertion below instead
    // of hanging the test.
    for (int i = 0; i < 30 && !running.IsCompleted(); ++i) Frame();
    ASSERT_TRUE(running.IsCompletedSuccessfully());
    // One frame moves t by (1/60) / 0.25 = 1/15, so about 15 samples reach 1, and a sum that
    // rounds to just under 1 takes one more.
    EXPECT_GE(probe->samples.size(), 15u);
    EXPECT_LE(probe->samples.size(), 16u);
    // The last t is not clamped to 1: it may overshoot by less than one frame's share, 1/15. The
    // sample before it is still below 1.
    EXPECT_GE(probe->samples.back(), 1.0f);
    EXPECT_LT(probe->samples.back(), 1.0f + 1.0f / 15.0f);
    EXPECT_LT(probe->samples[probe->samples.size() - 2], 1.0f);
    EXPECT_EQ(probe->ends, 1);
    EXPECT_EQ(probe->endFrame, probe->sampleFrames.back() + 1);  // one frame after the last
    // One sample a frame.
    for (std::size_t i = 1; i < probe->sampleFrames.size(); ++i)
        EXPECT_EQ(probe->sampleFrames[i], probe->sampleFrames[i - 1] + 1);
    EXPECT_EQ(probe->sampledValues.front(), 7.0f);
}

TEST_F(SelectableAnimationTest, ATransitionOfNoLengthAppliesTheCurvesEndAtOnce) {
    // The curve ends at 0.8, so a transition of zero length makes a single sample with 0.8 rather
    // than 1, and it starts, samples and ends within the call.
    probe->curve = Platform::Animation::AnimationCurve::Linear(0, 0, 1, 0.8f);
    Platform::Tasks::Task<void> done = probe->TransitionToHighlighted(0.0f, {});
    EXPECT_TRUE(done.IsCompletedSuccessfully());
    EXPECT_EQ(probe->samples, (std::vector<float>{0.8f}));
    EXPECT_EQ(probe->ends, 1);
}

TEST_F(SelectableAnimationTest, AStateWithoutItsOwnLookAnimatesTowardsNormal) {
    probe->normal.value = 1.0f;
    probe->normal.SetIsEnabled(false);  // the fall-back is used even so
    // The disabled state has a value of its own, 0.2, but its config is switched off, so normal's
    // 1.0 is sampled in its place. The selected state is left switched on and keeps its 3.0.
    probe->disabled.value = 0.2f;
    probe->disabled.SetIsEnabled(false);
    probe->selected.value = 3.0f;
    static_cast<void>(probe->TransitionToDisabled(0.0f, {}));
    static_cast<void>(probe->TransitionToSelected(0.0f, {}));
    EXPECT_EQ(probe->sampledValues, (std::vector<float>{1.0f, 3.0f}));
}

TEST_F(SelectableAnimationTest, CancellingLeavesTheTargetWhereItStoodWithoutEnding) {
    Frame();
    Platform::Tasks::CancellationSource source;
    Platform::Tasks::Task<void> running = probe->TransitionToPressed(1.0f, source.Token());
    Frame();
    Frame();
    source.Cancel();
    Frame();
    EXPECT_TRUE(running.IsCompleted());
    // A cancelled transition counts as completed, but not as completed successfully.
    EXPECT_FALSE(running.IsCompletedSuccessfully());
    // One sample at the call and one for each of the two frames make three; the frame after the
    // cancel adds none.
    EXPECT_EQ(probe->samples.size(), 3u);
    EXPECT_EQ(probe->ends, 0);
}

TEST_F(SelectableAnimationTest, TheKindsMoveTheirTargetsFromWhereTheyStand) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::UI::Image& face = PlaceImage(canvas, "Face", {0, 0, 100, 40}, Color::White);

    auto fade = std::make_shared<FadeSelectableAnimation>();
    fade->graphics.emplace_back(face);
    fade->pressed.TargetAlpha = 0.5f;
    auto scale = std::make_shared<ScaleSelectableAnimation>();
    scale->target = Platform::Engine::WeakRef<Platform::Engine::Node>(face.GetNode());
    scale->pressed.TargetScale = 0.9f;
    auto offset = std::make_shared<OffsetSelectableAnimation>();
    offset->target =
        Platform::Engine::WeakRef<Platform::UI::RectTransform>(face.GetRectTransform());
    // Both offsets move by the same 6 units, so the rectangle shifts downwards without changing
    // size.
    offset->pressed.OffsetMin = face.GetRectTransform().OffsetMin() + Platform::Vector2{0, -6};
    offset->pressed.OffsetMax = face.GetRectTransform().OffsetMax() + Platform::Vector2{0, -6};
    auto color = std::make_shared<ColorSelectableAnimation>();
    color->graphics.emplace_back(face);
    auto palette = std::make_shared<ColorPalettes::ShadedColorConfig>();
    palette->Set(ColorPalettes::ShadeType::Shade700, Color::Blue);
    color->pressed.Color = ColorPalettes::ShadedColor(palette, ColorPalettes::ShadeType::Shade700);
    CompositeSelectableAnimation composite;
    // The null entry is skipped. The colour animation is left out of the list and run alone
    // further down, since it and the fade both write the image's colour.
    composite.animations = {fade, scale, offset, nullptr};

    const Platform::Vector2 top = face.GetRectTransform().OffsetMax();
    Frame();
    Platform::Tasks::Task<void> all = composite.TransitionToPressed(0.1f, {});
    // At 60 frames a second 0.1 s takes about 6 frames, so 10 are enough for every part to finish.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(face.GetColor().a, 0.5f);
    EXPECT_FLOAT_EQ(face.GetNode().LocalScale().x, 0.9f);
    EXPECT_FLOAT_EQ(face.GetNode().LocalScale().z, 0.9f);
    EXPECT_FLOAT_EQ(face.GetRectTransform().OffsetMax().y, top.y - 6.0f);

    static_cast<void>(color->TransitionToPressed(0.0f, {}));
    EXPECT_EQ(face.GetColor(), Color::Blue);
    // Half way back to normal (white) from blue.
    color->normal.Color = ColorPalettes::ShadedColor();
    // A curve fixed at 0.5 stops the transition half way: between blue (0, 0, 1) and white (1, 1,
    // 1) that gives (0.5, 0.5, 1).
    color->curve = Platform::Animation::AnimationCurve::Constant(0, 1, 0.5f);
    static_cast<void>(color->TransitionToNormal(0.0f, {}));
    EXPECT_EQ(face.GetColor(), (Color{0.5f, 0.5f, 1.0f, 1.0f}));
}

TEST_F(SelectableAnimationTest, TheShadeOffsetKindSetsTheOffsetWhateverTheCurve) {
    auto& apply = main.CreateRoot("Button").AddComponent<ColorPalettes::ApplyShadedColor>();
    auto animation = std::make_shared<ColorPalettes::ApplyShadedColorSelectableAnimation>();
    animation->target = Platform::Engine::WeakRef<ColorPalettes::ApplyShadedColor>(apply);
    animation->pressed.ShadeOffset = 2;
    // A curve fixed at 0 would leave a blended value where it started. The shade offset is not
    // blended, so it still becomes 2.
    animation->curve = Platform::Animation::AnimationCurve::Constant(0, 1, 0.0f);
    static_cast<void>(animation->TransitionToPressed(0.0f, {}));
    EXPECT_EQ(apply.ShadeOffset(), 2);
}

class CustomButtonTest : public Platform::UI::Testing::UITest {
protected:
    // Each button is 80 by 40, so the point {40, 20} is the centre of the one placed at x = 0. The
    // probe's values name the state: 0 for normal, 1 for highlighted, 2 for pressed. Presses are
    // logged by button name, which shows the order in which mirrored buttons follow.
    CustomButton& NewButton(const std::string& name, float x) {
        auto& button = PlaceButton<CustomButton>(canvas, name, {x, 0, 80, 40});
        button.transitionDuration.SetDefaultValue(0.1f);
        auto probe = std::make_shared<Probe>();
        probe->pressed.value = 2.0f;
        probe->normal.value = 0.0f;
        probe->highlighted.value = 1.0f;
        button.animation = probe;
        subscriptions.push_back(button.OnPointerDownEvent().Subscribe(
            [this, name](const Platform::Rx::Unit&) { downs.push_back(name); }));
        return button;
    }
    // The cast holds only while the button still has the probe given by NewButton, so this must
    // not be called once the animation has been replaced or set to null.
    static Probe& ProbeOf(CustomButton& button) { return static_cast<Probe&>(*button.animation); }

    Platform::LogCapture log;
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    std::vector<std::string> downs;
    // Declared after downs and therefore destroyed before it, since the callbacks write to that
    // vector.
    std::vector<Platform::Rx::Disposable> subscriptions;
};

TEST_F(CustomButtonTest, APressRaisesTheEventAndAnimatesTheButtonAndItsMirrors) {
    CustomButton& a = NewButton("A", 0);
    CustomButton& b = NewButton("B", 100);
    CustomButton& c = NewButton("C", 200);
    a.otherButtonsToTransition.emplace_back(b);
    // The mirrors form a chain: A names only B, and B names C. A press on A therefore reaches C by
    // way of B, and the events come in that order.
    b.otherButtonsToTransition.emplace_back(c);
    c.animation = nullptr;  // without an animation it still raises and mirrors
    Frame();
    Press({40, 20});
    EXPECT_EQ(downs, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(a.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(b.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(c.CurrentState(), SelectionState::Pressed);
    EXPECT_EQ(ProbeOf(a).sampledValues.back(), 2.0f);
    EXPECT_EQ(ProbeOf(b).sampledValues.back(), 2.0f);
}

TEST_F(CustomButtonTest, MirrorsThatFormACycleTransitionOncePerChange) {
    CustomButton& a = NewButton("A", 0);
    CustomButton& b = NewButton("B", 100);
    a.otherButtonsToTransition.emplace_back(b);
    b.otherButtonsToTransition.emplace_back(a);
    Frame();
    Press({40, 20});
    // B names A in turn, but A has already made this change, so it is not passed round again.
    // Without that stop the two buttons would keep calling each other.
    EXPECT_EQ(downs, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ProbeOf(a).starts, ProbeOf(b).starts);
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Error).empty());
    Release({40, 20});  // the press selected it
    EXPECT_EQ(a.CurrentState(), SelectionState::Selected);
    EXPECT_EQ(b.CurrentState(), SelectionState::Selected);
}

TEST_F(CustomButtonTest, ItStartsAtItsStateAtOnceAndANewStateCancelsTheRunningOne) {
    CustomButton& a = NewButton("A", 0);
    Frame();
    Frame();
    Probe& probe = ProbeOf(a);
    ASSERT_FALSE(probe.samples.empty());
    EXPECT_EQ(probe.sampledValues.back(), 0.0f);  // normal, instantly
    const std::size_t before = probe.samples.size();
    MoveTo({40, 20});  // highlighted, over 0.1 s
    EXPECT_EQ(a.CurrentState(), SelectionState::Highlighted);
    // The highlight takes about 6 frames and this move comes one frame later, so the transition is
    // still running when the state changes back.
    MoveTo({400, 300});  // normal again before it ended
    EXPECT_EQ(a.CurrentState(), SelectionState::Normal);
    // Twelve frames are about 0.2 s, twice the length of the transition, so the one back to normal
    // has time to end.
    for (int i = 0; i < 12; ++i) MoveTo({400, 300});
    EXPECT_EQ(probe.sampledValues.back(), 0.0f);
    EXPECT_EQ(probe.ends, probe.starts - 1);  // the highlighted one was cancelled
    EXPECT_GT(probe.samples.size(), before);
}

class CustomToggleCase : public Platform::UI::Testing::UITest {};

TEST_F(CustomToggleCase, SwitchingOnPlaysSelectedAndItStartsAtItsValueAtOnce) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    auto& toggle = PlaceButton<CustomToggle>(canvas, "Toggle", {0, 0, 80, 40});
    // The toggle is switched on before the first frame, so its starting state is selected and its
    // first sample is made with that config.
    toggle.SetIsOnWithoutNotify(true);
    toggle.transitionDuration.SetDefaultValue(0.25f);
    auto probe = std::make_shared<Probe>();
    probe->selected.value = 1.0f;
    probe->normal.value = 0.0f;
    toggle.animation = probe;
    Frame();
    EXPECT_EQ(probe->sampledValues, (std::vector<float>{1.0f}));  // snapped to selected
    EXPECT_EQ(probe->ends, 1);
    Tap({40, 20});
    EXPECT_FALSE(toggle.IsOn());
    // The change to normal takes 0.25 s, about 15 frames, so 20 are enough.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_EQ(probe->sampledValues.back(), 0.0f);
    // One sample from the snap at the start and at least 15 from the animated change make 16.
    EXPECT_GE(probe->samples.size(), 16u);  // animated, not snapped
    EXPECT_EQ(probe->ends, 2);
}

class HoldableCustomButtonTest : public Platform::UI::Testing::UITest {
protected:
    HoldableCustomButtonTest() {
        Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        button = &PlaceButton<HoldableCustomButton>(canvas, "Plus", {0, 0, 80, 40});
        clicks = button->OnClick().Subscribe([this](const Platform::Rx::Unit&) {
            // The frame number of each click is kept so that the gaps between repeats can be
            // measured.
            clickFrames.push_back(engine.GetClock().FrameCount());
        });
    }
    // Keeps the pointer on the centre of the button for the given number of frames; a Press comes
    // first.
    void Hold(int frames) {
        for (int i = 0; i < frames; ++i) Frame(Pointer({40, 20}, false, true, false));
    }

    HoldableCustomButton* button = nullptr;
    std::vector<std::int64_t> clickFrames;
    Platform::Rx::Disposable clicks;
};

TEST_F(HoldableCustomButtonTest, AHoldRepeatsTheClickEveryFifthOfASecondAndOnceMoreOnRelease) {
    Frame();
    Press({40, 20});
    EXPECT_TRUE(button->IsHeld().Value());
    const std::int64_t pressed = engine.GetClock().FrameCount();
    Hold(60);  // one second
    // A repeat comes every 12 or 13 frames. Within 60 frames that makes 5 repeats at 12 each (60),
    // but only 4 at 13 each (52, as a fifth would need 65).
    ASSERT_GE(clickFrames.size(), 4u);
    ASSERT_LE(clickFrames.size(), 5u);
    // The first after 0.2 s, then every 0.2 s (12 or 13 frames at 60 a second).
    EXPECT_GE(clickFrames[0] - pressed, 11);
    EXPECT_LE(clickFrames[0] - pressed, 13);
    for (std::size_t i = 1; i < clickFrames.size(); ++i) {
        EXPECT_GE(clickFrames[i] - clickFrames[i - 1], 12);
        EXPECT_LE(clickFrames[i] - clickFrames[i - 1], 13);
    }
    const std::size_t held = clickFrames.size();
    Release({40, 20});
    EXPECT_EQ(clickFrames.size(), held + 1);  // the release over the button clicks too
    EXPECT_FALSE(button->IsHeld().Value());
    // The release also sets the count of repeats back to zero, ready for the next hold.
    EXPECT_EQ(button->HoldClickCount(), 0);
}

TEST_F(HoldableCustomButtonTest, TheCurveSetsEachRepeatsDelayAndAReleaseStartsItAgain) {
    // 0.5 s for the first repeat, then 0.1 s (the curve at 0.1 and beyond).
    button->holdTimeCurve = Platform::Animation::AnimationCurve(
        {Platform::Animation::Keyframe{0.0f, 0.5f, 0.0f, 0.0f},
         Platform::Animation::Keyframe{0.1f, 0.1f, 0.0f, 0.0f}});
    Frame();
    Press({40, 20});
    // The first delay of 0.5 s is 30 frames, so 28 frames bring no click and 31 bring one. The
    // next delay of 0.1 s is about 6 frames, so 7 more bring the second but not yet a third.
    Hold(28);
    EXPECT_TRUE(clickFrames.empty());
    Hold(3);
    EXPECT_EQ(clickFrames.size(), 1u);
    Hold(7);
    EXPECT_EQ(clickFrames.size(), 2u);
    Release({400, 300});  // off the button: no click
    clickFrames.clear();
    Press({40, 20});
    // Ten frames would be enough for a repeat at the short 0.1 s delay. That none comes shows the
    // new press waits for the full 0.5 s again.
    Hold(10);
    EXPECT_TRUE(clickFrames.empty());  // back to the curve's beginning
}

TEST_F(HoldableCustomButtonTest, AButtonThatIsNotInteractableDoesNotRepeat) {
    button->SetInteractable(false);
    Frame();
    Press({40, 20});
    // The same 60 frames give at least four clicks on an interactable button.
    Hold(60);
    EXPECT_FALSE(button->IsHeld().Value());
    EXPECT_TRUE(clickFrames.empty());
}

}  // namespace
}  // namespace Qor::Selectables::Presentation
