/*
 * Checks show and hide animations, and the handler that plays them on a node, one simulated frame
 * at a time. The base fixture supplies an engine with world services, a scene and a shared log;
 * the handler's fixture adds a node whose two animations last three frames each. Animations and
 * event subscriptions append to the same log, so comparing it proves the order of announcing,
 * playing, ending and resetting. The later tests leave the handler aside and run composites,
 * tweens, clips and easing functions directly, reading the resulting node or group values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Animations/CompositeAnimation.h"
#include "common/Animations/Easing.h"
#include "common/Animations/LegacyAnimation.h"
#include "common/Animations/TweenAnimations.h"
#include "platform/engine/Engine.h"
#include "platform/rx/Observable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/tasks/Waits.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/world/WorldServices.h"
#include "tests/common/Animations/FramesAnimation.h"

namespace Qor::Animations {
namespace {

using ActiveAnimations::ActiveHandler;
using Log = std::vector<std::string>;
using Frames = Testing::FramesAnimation;

class AnimationTest : public ::testing::Test {
protected:
    // The member initializers have run before this body, so the services are installed into a
    // finished engine.
    AnimationTest() { Platform::World::WorldServices::Install(engine); }
    // A frame lasts 0.1 s, so a duration in seconds times ten gives the frames a test has to run.
    void Step(int frames = 1) { engine.RunFrames(frames, 0.1f); }

    // Must stay ahead of the scene, whose initializer uses the engine.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("Main");
    std::shared_ptr<Log> log = std::make_shared<Log>();
};

class ActiveHandlerTest : public AnimationTest {
protected:
    // The animations are set before the first step because the handler starts in that step and
    // uses them. Clearing the log afterwards drops the start-up entries, so each test compares
    // only what it causes itself.
    ActiveHandlerTest() {
        handler.SetShowAnimation(std::make_shared<Frames>("show", 3, log));
        handler.SetHideAnimation(std::make_shared<Frames>("hide", 3, log));
        shows = handler.OnShow().Subscribe([this] { log->push_back("onShow"); });
        hides = handler.OnHide().Subscribe([this] { log->push_back("onHide"); });
        Step();  // the handler starts: shown without animation
        log->clear();
    }

    // The base fixture is built first, so the scene exists here, and the node has to come before
    // the handler added to it.
    Platform::Engine::Node& node = scene.CreateRoot("Panel");
    ActiveHandler& handler = node.AddComponent<ActiveHandler>();
    Platform::Rx::Disposable shows, hides;
};

TEST_F(ActiveHandlerTest, TheCurrentStateOnlyCompletes) {
    EXPECT_TRUE(handler.IsActive());
    Platform::Tasks::Task<void> again = handler.SetActiveAsync(true);
    EXPECT_TRUE(again.IsCompletedSuccessfully());
    EXPECT_TRUE(log->empty());
}

TEST_F(ActiveHandlerTest, AHidePlaysItsAnimationThenDeactivates) {
    Platform::Tasks::Task<void> hidden = handler.SetActiveAsync(false);
    // Both entries are written inside the call, before a frame has run. The node stays active
    // meanwhile, since the animation plays on it.
    EXPECT_EQ(*log, (Log{"onHide", "hide play"}));
    EXPECT_TRUE(node.ActiveSelf());
    Step(3);
    EXPECT_TRUE(hidden.IsCompletedSuccessfully());
    EXPECT_FALSE(node.ActiveSelf());
    // The resets follow the end entry because they come from the node being deactivated, which is
    // the last act of a hide.
    EXPECT_EQ(*log, (Log{"onHide", "hide play", "hide end", "show reset", "hide reset"}));
}

TEST_F(ActiveHandlerTest, AShowActivatesFirstThenAnnouncesThenPlays) {
    // A skipped hide is the quick way to a hidden start; what it logs is no part of this test and
    // is cleared.
    handler.SetActive(false, true, {});
    log->clear();
    Platform::Tasks::Task<void> shown = handler.SetActiveAsync(true);
    EXPECT_TRUE(node.ActiveSelf());
    EXPECT_EQ(*log, (Log{"onShow", "show play"}));
    // The node is active already, but the task waits for the three frames of the show animation.
    EXPECT_FALSE(shown.IsCompleted());
    Step(3);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
}

TEST_F(ActiveHandlerTest, AnInterruptedCallStillCompletes) {
    Platform::Tasks::Task<void> hidden = handler.SetActiveAsync(false);
    // One of the hide's three frames passes, so the show arrives in the middle of it.
    Step();
    Platform::Tasks::Task<void> shown = handler.SetActiveAsync(true);
    EXPECT_TRUE(
        hidden.IsCompletedSuccessfully());  // interrupted: completed, the node left as it is
    EXPECT_TRUE(node.ActiveSelf());
    Step(3);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
}

TEST_F(ActiveHandlerTest, SkipAppliesTheEndStateAtOnce) {
    handler.SetActive(false, true, {});
    EXPECT_FALSE(node.ActiveSelf());
    // Only the first entry is compared, as the resets caused by the deactivation follow it. Had
    // onHide been sent, it would stand here in its place.
    EXPECT_EQ(log->front(), "hide skip");
    log->clear();
    Platform::Tasks::Task<void> shown = handler.SetActiveAsync(true, true);
    EXPECT_TRUE(shown.IsCompletedSuccessfully());
    EXPECT_TRUE(node.ActiveSelf());
    // The exact match also shows that a skipped change does not announce itself: onShow is
    // missing.
    EXPECT_EQ(*log, (Log{"show skip"}));
}

TEST_F(ActiveHandlerTest, AHideOfAnInactiveNodeCompletesAtOnceWithoutAnimation) {
    Platform::Engine::Node& parent = scene.CreateRoot("Parent");
    node.SetParent(&parent);
    // The node keeps its own active flag but is inactive through its parent. The log is cleared
    // next, because disabling the handler this way can already write resets.
    parent.SetActive(false);
    log->clear();
    Platform::Tasks::Task<void> hidden = handler.SetActiveAsync(false);
    EXPECT_TRUE(hidden.IsCompletedSuccessfully());
    // The event is still sent although nothing is played. No resets follow, since the handler was
    // disabled before the node's own flag was cleared.
    EXPECT_EQ(*log, (Log{"onHide"}));
    EXPECT_FALSE(node.ActiveSelf());
}

TEST_F(ActiveHandlerTest, DisablingTheHandlerCompletesItsCallAndResetsBoth) {
    Platform::Tasks::Task<void> hidden = handler.SetActiveAsync(false);
    // Goes past the handler and switches the node off in the middle of the hide. The pending call
    // has to complete here, or whoever awaits it would wait forever.
    node.SetActive(false);
    EXPECT_TRUE(hidden.IsCompletedSuccessfully());
    EXPECT_EQ(*log, (Log{"onHide", "hide play", "show reset", "hide reset"}));
    // Four frames outlast the three of the animation, so a routine still running would have added
    // its end entry by now.
    Step(4);
    EXPECT_EQ(log->size(), 4u);  // the stopped routine never ends
}

TEST_F(ActiveHandlerTest, AStreamSetsTheStateUntilTheHandlerIsDestroyed) {
    Platform::Rx::ReactiveProperty<bool> visible(true);
    Platform::Rx::Disposable follow =
        handler.SetActive(Platform::Rx::Observable<bool>(visible), /*skip=*/true);
    // Subscribing delivers the property's present value, true, at once.
    EXPECT_TRUE(log->empty());  // the current value is the handler's state already
    visible.Set(false);
    EXPECT_FALSE(node.ActiveSelf());
    visible.Set(true);
    EXPECT_TRUE(node.ActiveSelf());
    // The two resets belong to the deactivation by the first value. Neither onShow nor onHide
    // appears, because the stream was attached with skip.
    EXPECT_EQ(*log, (Log{"hide skip", "show reset", "hide reset", "show skip"}));

    node.Destroy();
    Step();  // the handler is freed at the end of the frame; the subscription outlives it
    log->clear();
    // The property was left at true, so false and then true are both real changes and both are
    // published. A handler still being driven would log them.
    visible.Set(false);
    visible.Set(true);
    EXPECT_TRUE(log->empty());
}

TEST_F(AnimationTest, AHandlerSetBeforeItStartsReappliesItsStateWithoutAnimation) {
    Platform::Engine::Node& panel = scene.CreateRoot("Late");
    auto& late = panel.AddComponent<ActiveHandler>();
    late.SetShowAnimation(std::make_shared<Frames>("show", 3, log));
    // No hide animation has been set, so hiding must also work without one.
    late.SetActive(false);  // the handler starts hidden: nothing changes yet
    EXPECT_TRUE(panel.ActiveSelf());
    // The handler remembers that it was given a state, which is how its start can tell this case
    // from one where it should show itself by default.
    EXPECT_TRUE(late.HasBeenSetBefore());
    Step();  // its start applies the state it was set to, without animation
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(late.IsActive());
}

TEST_F(AnimationTest, AHandlerStartsShownAnimatedOnlyWithPlayShowOnStart) {
    for (bool play : {false, true}) {
        log->clear();
        Platform::Engine::Node& panel = scene.CreateRoot("Panel");
        auto& fresh = panel.AddComponent<ActiveHandler>();
        fresh.SetShowAnimation(std::make_shared<Frames>("show", 1, log));
        // Must be set before the step, in which the handler starts and chooses between playing and
        // skipping.
        fresh.SetPlayShowOnStart(play);
        Step();
        EXPECT_TRUE(fresh.IsActive());
        // Even without the flag the show animation is skipped and not left out, so its end state
        // is applied.
        EXPECT_EQ(log->front(), play ? "show play" : "show skip");
    }
}

TEST_F(AnimationTest, ACompositeCompletesWhenItsLongestChildHasEnded) {
    // The children last one and four frames and run side by side, so the whole takes 4 frames, not
    // 1 + 4 = 5.
    CompositeAnimation composite(
        {std::make_shared<Frames>("a", 1, log), std::make_shared<Frames>("b", 4, log)});
    bool done = false;
    Platform::Tasks::Task<void> routine = composite.Play([&done] { done = true; }, {});
    Step(3);
    EXPECT_FALSE(done);
    Step(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(*log, (Log{"a play", "b play", "a end", "b end"}));
    bool empty = false;
    // With no children there is nothing to wait for, and the callback must come from within Play,
    // as no frame is run before the check.
    Platform::Tasks::Task<void> none = CompositeAnimation().Play([&empty] { empty = true; }, {});
    EXPECT_TRUE(empty);
}

TEST_F(AnimationTest, SkippedAnimationsReachTheirEndStates) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& group = panel.AddComponent<Platform::UI::CanvasGroup>();
    FadeInUIAnimation fadeIn(group);
    FadeOutUIAnimation fadeOut(group);
    // The fade out goes first because a group starts at alpha 1. Skipping the fade in first would
    // leave 1 unchanged and prove nothing.
    fadeOut.Skip();
    EXPECT_EQ(group.Alpha(), 0.0f);
    fadeIn.Skip();
    EXPECT_EQ(group.Alpha(), 1.0f);
    // Moves the scale away from 1, so the value checked below can only come from Skip.
    panel.SetLocalScale(Platform::Vector3::Uniform(0.2f));
    PopUpAnimation pop(std::make_shared<PopUpAnimationConfig>(), panel);
    pop.Skip();
    EXPECT_EQ(panel.LocalScale(), Platform::Vector3::Uniform(1.0f));
    auto& rect = group.GetRectTransform();
    // The slide is expressed through the pivot, which goes from the first point to the second.
    SlideAnimation slide(rect, 0.2f, {0.0f, 0.5f}, {1.0f, 0.5f});
    slide.Skip();
    EXPECT_EQ(rect.Pivot(), (Platform::Vector2{1.0f, 0.5f}));
}

TEST_F(AnimationTest, AFadeOutWaitsItsDelayThenFades) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& group = panel.AddComponent<Platform::UI::CanvasGroup>();
    // The fade takes 0.2 s and the delay before it 0.5 s, 0.7 s in all, so the eight frames run
    // below (0.8 s) are enough.
    FadeOutUIAnimation fade(group, 0.2f, 0.5f);
    bool done = false;
    Platform::Tasks::Task<void> routine = fade.Play([&done] { done = true; }, {});
    Step(4);  // 0.4 s: still waiting
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_FALSE(done);
    Step(4);
    EXPECT_EQ(group.Alpha(), 0.0f);
    EXPECT_TRUE(done);
}

// The tweens run on the engine the target lives in, even while another engine is the current one.
TEST_F(AnimationTest, ATweenAnimationRunsOnItsTargetsEngine) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& group = panel.AddComponent<Platform::UI::CanvasGroup>();
    Platform::Engine::Engine other;  // current from here on, without world services
    FadeInUIAnimation fade(group, 0.5f);
    bool done = false;
    Platform::Tasks::Task<void> routine = fade.Play([&done] { done = true; }, {});
    // 0.8 s would be enough for the whole 0.5 s fade. Alpha at 0 shows that Play set the starting
    // value but that the other engine does not advance the tween.
    other.RunFrames(8, 0.1f);
    EXPECT_EQ(group.Alpha(), 0.0f);
    Step(6);
    EXPECT_EQ(group.Alpha(), 1.0f);
    EXPECT_TRUE(done);
}

TEST_F(AnimationTest, ResetCompletesARunningSequence) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& group = panel.AddComponent<Platform::UI::CanvasGroup>();
    FadeInUIAnimation fade(group, 1.0f);
    Platform::Tasks::Task<void> routine = fade.Play({}, {});
    // 0.2 s of a 1 s fade, so the sequence is still running when it is reset.
    Step(2);
    EXPECT_LT(group.Alpha(), 1.0f);
    fade.Reset();
    // Reset takes the running fade to its end value and not back to its start at 0.
    EXPECT_EQ(group.Alpha(), 1.0f);
}

TEST_F(AnimationTest, PlayingAClipStartsItAndEndsAfterItsLength) {
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& animation = panel.AddComponent<LegacyAnimation>();
    auto clip = std::make_shared<Platform::Animation::AnimationClip>("grow");
    // The clip's length comes from its last key, at 2 s, where the x scale reaches 4.
    clip->SetCurve("localScale.x",
                   Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f));
    PlayLegacyAnimation play(animation, clip);
    bool done = false;
    Platform::Tasks::Task<void> routine = play.Play([&done] { done = true; }, {});
    // Play samples the clip at time 0 at once: the scale has left its usual 1 for the first key's
    // 0 before a frame has run.
    EXPECT_EQ(panel.LocalScale().x, 0.0f);
    Step(10);
    EXPECT_FALSE(done);
    // 10 + 11 frames are 2.1 s, one frame more than the clip's 2 s.
    Step(11);
    EXPECT_TRUE(done);
    EXPECT_EQ(panel.LocalScale().x, 4.0f);
}

struct SkipCase {
    const char* name;
    float length;  // the clip grows the x scale linearly from 0 at time 0 to 4 at its length
    float scale;   // the x scale after Skip
};

class SkippingAClip : public AnimationTest, public ::testing::WithParamInterface<SkipCase> {};

// Skip places the clip at time 1 s whatever its length. On the linear curve that gives 4 * 1 /
// length, as long as the length is at least one second.
TEST_P(SkippingAClip, SamplesItAtOneSecondNotAtItsEnd) {
    const SkipCase& c = GetParam();
    Platform::Engine::Node& panel = scene.CreateRoot("Panel");
    auto& animation = panel.AddComponent<LegacyAnimation>();
    auto clip = std::make_shared<Platform::Animation::AnimationClip>("grow");
    clip->SetCurve("localScale.x",
                   Platform::Animation::AnimationCurve::Linear(0.0f, 0.0f, c.length, 4.0f));
    PlayLegacyAnimation play(animation, clip);
    play.Skip();
    EXPECT_EQ(panel.LocalScale().x, c.scale);
}

// A 2 s clip stands at 4 / 2 = 2 and a 4 s clip at 4 / 4 = 1. For the 0.5 s clip one second lies
// behind the last key, whose value 4 is held.
INSTANTIATE_TEST_SUITE_P(Lengths, SkippingAClip,
                         ::testing::Values(SkipCase{"TwoSecondsIsLeftHalfway", 2.0f, 2.0f},
                                           SkipCase{"FourSecondsIsLeftAQuarterIn", 4.0f, 1.0f},
                                           SkipCase{"OneSecondEndsAtItsEnd", 1.0f, 4.0f},
                                           SkipCase{"HalfASecondHoldsItsLastKey", 0.5f, 4.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EaseCase {
    float (*ease)(float);
    float t;
    float value;
};

class Eases : public ::testing::TestWithParam<EaseCase> {};

TEST_P(Eases, MatchTheirFormulas) {
    EXPECT_NEAR(GetParam().ease(GetParam().t), GetParam().value, 1e-6f);
}

// EaseOutQuad gives 1 - 0.5 * 0.5 = 0.75, EaseInExpo gives 2^(5 - 10) = 0.03125 and EaseOutBounce
// gives 7.5625 * 0.2 * 0.2 = 0.3025. EaseInExpo at 0 needs a case of its own, as its power would
// yield 2^-10, about 0.001, far outside the tolerance.
INSTANTIATE_TEST_SUITE_P(Table, Eases,
                         ::testing::Values(EaseCase{Easing::EaseOutQuad, 0.5f, 0.75f},
                                           EaseCase{Easing::EaseInQuad, 0.5f, 0.25f},
                                           EaseCase{Easing::EaseInExpo, 0.0f, 0.0f},
                                           EaseCase{Easing::EaseInExpo, 0.5f, 0.03125f},
                                           EaseCase{Easing::EaseInOutSine, 0.5f, 0.5f},
                                           EaseCase{Easing::EaseOutBounce, 0.2f, 0.3025f},
                                           EaseCase{Easing::EaseOutBounce, 1.0f, 1.0f},
                                           EaseCase{Easing::EaseInOutBounce, 0.5f, 0.5f}));

}  // namespace
}  // namespace Qor::Animations
