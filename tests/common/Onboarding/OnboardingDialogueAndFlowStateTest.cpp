/*
 * Covers what the player sees of onboarding: the typed dialogue, the objects that follow a flow's
 * state, and the hint animation on a button. The dialogue tests feed texts to a controller and
 * step the game clock by hand to check typing, skipping and closing. The flow tests share one
 * completed flow and one that is held open by a gate, so opening the gate completes it at a chosen
 * moment. The hint tests run over a real preferences file in a temporary folder, since a stored
 * value decides whether the animation plays.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Animations/LegacyAnimation.h"
#include "common/Onboarding/Dialogue/OnboardingDialogueController.h"
#include "common/Onboarding/OnboardingFlowController.h"
#include "common/Onboarding/Presentation/ActivateObjectOnOnboardingFlowCompletion.h"
#include "common/Onboarding/Presentation/Dialogue/OnboardingDialoguePresenter.h"
#include "common/Onboarding/Presentation/EnableObjectOnOnboardingSignal.h"
#include "common/Onboarding/Presentation/OnboardingFlowActiveHandler.h"
#include "common/Onboarding/Presentation/PlayAnimationUntilButtonIsClicked.h"
#include "common/SignalBus/SignalBus.h"
#include "common/UI/TextView.h"
#include "platform/animation/AnimationClip.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Label.h"
#include "tests/common/Onboarding/OnboardingTestSupport.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Onboarding::Tests {
namespace {

using Platform::Engine::Node;
using Platform::UI::RectTransform;
using Presentation::OnboardingDialoguePresenter;

// One row of the table: a text length in UTF-16 units and the height expected for it.
struct HeightCase {
    std::size_t length;
    float height;
};

class DialogueHeight : public ::testing::TestWithParam<HeightCase> {};

TEST_P(DialogueHeight, GrowsByOneLineEvery52Units) {
    EXPECT_FLOAT_EQ(
        OnboardingDialoguePresenter::EstimateHeight(std::string(GetParam().length, 'a')),
        GetParam().height);
}

// The lengths sit on both sides of the line breaks. One line gives 187.5 and each further line in
// the table adds 67.5: 53 units need two lines, so 255, and 105 units need three, so 322.5.
INSTANTIATE_TEST_SUITE_P(Table, DialogueHeight,
                         ::testing::Values(HeightCase{1, 187.5f}, HeightCase{52, 187.5f},
                                           HeightCase{53, 255.0f}, HeightCase{104, 255.0f},
                                           HeightCase{105, 322.5f}));

TEST(DialogueHeight, CountsUtf16Units) {
    // 52 two-byte letters are 52 units (one line); one letter beyond the plane is two.
    std::string text;
    for (int i = 0; i < 52; ++i) text += "\xC3\xA9";
    // The text is 104 bytes long, so counting bytes would give two lines and 255 here. The added
    // letter brings it to 54 units, which does need a second line.
    EXPECT_FLOAT_EQ(OnboardingDialoguePresenter::EstimateHeight(text), 187.5f);
    EXPECT_FLOAT_EQ(OnboardingDialoguePresenter::EstimateHeight(text + "\xF0\x9F\x98\x80"), 255.0f);
}

// Builds a full dialogue overlay on an 800 by 600 area with an empty dialogue controller as its
// model, so each test begins with a hidden dialogue.
class OnboardingDialoguePresenterTest : public Platform::UI::Testing::UITest {
protected:
    OnboardingDialoguePresenterTest() {
        Node& overlay = NewCanvas("Overlay", 10).GetNode();
        // The overlay stays inactive until the presenter has its references and model, because
        // activation is the point at which it begins to use them.
        overlay.SetActive(false);
        blocker = &PlaceImage(overlay, "Blocker", {0, 0, 800, 600}).GetNode();
        background = &PlaceImage(overlay, "Background", {0, 0, 800, 600}).GetNode();
        content = &Place(overlay, "Content", {100, 300, 600, 200}).GetNode();
        container = &Place(*content, "Text Area", {0, 0, 600, 120});
        label = &container->GetNode().AddComponent<Platform::UI::Label>();
        auto& text = container->GetNode().AddComponent<UI::TextView>();
        skip = &PlaceButton(overlay, "Skip", {0, 0, 800, 600});
        presenter = &overlay.AddComponent<OnboardingDialoguePresenter>();
        presenter->SetDialogueText(&text);
        presenter->SetSkipButton(skip);
        presenter->SetInputBlocker(&blocker->AddComponent<ActiveAnimations::ActiveHandler>());
        presenter->SetBackground(&background->AddComponent<ActiveAnimations::ActiveHandler>());
        presenter->SetContent(&content->AddComponent<ActiveAnimations::ActiveHandler>());
        presenter->SetTextContainer(container);
        presenter->Model().Set(dialogue);
        overlay.SetActive(true);
        Frame();  // the handlers apply their state when they start
    }
    // Content, blocker and background have to be active together; one of them alone does not count
    // as shown.
    bool Shown() const {
        return content->ActiveSelf() && blocker->ActiveSelf() && background->ActiveSelf();
    }
    // Game time until the typewriter stops, in steps of `dt`.
    double TypeOut(float dt) {
        // The loop ends when typing does, so dt must be above zero. The result can exceed the true
        // typing time, as a wait ends on a whole step.
        const double start = engine.GetClock().Time();
        while (presenter->IsTyping()) engine.Step(dt);
        return engine.GetClock().Time() - start;
    }

    std::shared_ptr<OnboardingDialogueController> dialogue =
        std::make_shared<OnboardingDialogueController>();
    Node* blocker = nullptr;
    Node* background = nullptr;
    Node* content = nullptr;
    RectTransform* container = nullptr;
    Platform::UI::Label* label = nullptr;
    Platform::UI::Button* skip = nullptr;
    OnboardingDialoguePresenter* presenter = nullptr;
};

TEST_F(OnboardingDialoguePresenterTest, StaysHiddenUntilThereIsAText) {
    EXPECT_FALSE(content->ActiveSelf());
    EXPECT_FALSE(blocker->ActiveSelf());
    EXPECT_FALSE(background->ActiveSelf());
    // No frame runs between this call and the checks, so the dialogue has to open at once. The 105
    // letters take three lines, which gives the height of 322.5, while the width stays at 600.
    dialogue->Add({{std::string(105, 'a')}});
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(container->SizeDelta().y, 322.5f);
    EXPECT_FLOAT_EQ(container->SizeDelta().x, 600.0f);
}

TEST_F(OnboardingDialoguePresenterTest, TypesEightCharactersWithACommaAndABangInTheirWaits) {
    dialogue->Add({{"Hi, you!"}});
    // The first letter appears together with the text, before any wait.
    EXPECT_EQ(label->Text(), "H");
    engine.Step(0.001f);
    // The step just made has to be added, because TypeOut measures from the moment it is called.
    const double typed = 0.001 + TypeOut(0.0005f);
    // Six ordinary characters wait 0.02 seconds each, and the comma and the exclamation mark wait
    // 0.25 each: 0.12 + 0.5 = 0.62 seconds.
    const double expected = 6 * 0.02 + 2 * 0.25;
    // Each of the eight waits ends at the first frame at which it has passed.
    EXPECT_GE(typed, expected - 1e-6);
    // A wait can overshoot by up to one step, so eight waits at 0.0005 may add 0.004 seconds,
    // which puts the upper limit at 0.624.
    EXPECT_LE(typed, expected + 8 * 0.0005 + 1e-6);
    EXPECT_EQ(label->Text(), "Hi, you!");
}

TEST_F(OnboardingDialoguePresenterTest, WaitsLongerAfterPunctuation) {
    dialogue->Add({{"Hi, you!"}});
    const double start = engine.GetClock().Time();
    // Times count from the moment the text was added, and the clock moves forward only, so the
    // calls must come with rising values. The small tolerance avoids an extra step when rounding
    // leaves the clock just short of the target.
    const auto textAt = [this, start](double seconds) {
        while (engine.GetClock().Time() - start < seconds - 1e-9) engine.Step(0.001f);
        return label->Text();
    };
    // Without overshoot, "i" appears at 0.02, the comma at 0.04, the space at 0.29 and the last
    // character at 0.37. The sample times keep a few milliseconds clear of these, because each
    // wait may run up to one step late.
    EXPECT_EQ(textAt(0.03), "Hi");
    EXPECT_EQ(textAt(0.045), "Hi,");
    EXPECT_EQ(textAt(0.28), "Hi,");  // the comma's quarter second
    EXPECT_EQ(textAt(0.30), "Hi, ");
    EXPECT_EQ(textAt(0.40), "Hi, you!");
    // The wait after the last character counts as typing too, so typing ends near 0.62 although
    // the full text is already visible.
    EXPECT_TRUE(presenter->IsTyping());  // the last quarter second
}

TEST_F(OnboardingDialoguePresenterTest, SkipCompletesTheTextThenAdvancesThenCloses) {
    dialogue->Add({{"First text.", "Second"}});
    // One short step leaves the first text unfinished, so the click that follows completes it
    // instead of moving on.
    engine.Step(0.02f);
    skip->InvokeClick();
    EXPECT_FALSE(presenter->IsTyping());
    EXPECT_EQ(label->Text(), "First text.");
    EXPECT_TRUE(Shown());
    skip->InvokeClick();
    EXPECT_EQ(dialogue->CurrentDialogueText().Value(), std::optional<std::string>("Second"));
    EXPECT_TRUE(presenter->IsTyping());
    EXPECT_EQ(label->Text(), "S");
    // Typing has to finish first; otherwise the next click would only complete the text and the
    // dialogue would stay open.
    TypeOut(0.02f);
    skip->InvokeClick();
    // After the last text the value is an empty string, not an empty optional, and the presenter
    // hides the overlay for it.
    EXPECT_EQ(dialogue->CurrentDialogueText().Value(), std::optional<std::string>(""));
    EXPECT_FALSE(Shown());
}

// Offers two flows under the keys "done" and "open" through a shared asset. The first is created
// as completed, the second waits in its single step until the gate opens.
class OnboardingFlowStateTest : public Platform::UI::Testing::UITest {
protected:
    OnboardingFlowStateTest() {
        flowMap->Add("done", done);
        flowMap->Add("open", open);
        flows->SetValue(flowMap);
        done->Initialize();
        open->Initialize();
    }
    ~OnboardingFlowStateTest() override {
        // Both flows were initialised in the constructor, so they are disposed here while the gate
        // and the map still exist.
        done->Dispose();
        open->Dispose();
    }
    // Must be declared before the open flow, whose initialiser takes a step from it. Members are
    // built in this order and destroyed in reverse, so the gate also outlives that flow.
    GatedStep gate;
    std::shared_ptr<OnboardingFlowController> done = std::make_shared<OnboardingFlowController>(
        "done", 0, true, nullptr, std::vector<OnboardingStep>{});
    std::shared_ptr<OnboardingFlowController> open = std::make_shared<OnboardingFlowController>(
        "open", 0, false, nullptr, std::vector<OnboardingStep>{gate.Step()});
    std::shared_ptr<
        Platform::Rx::ReactiveDictionary<std::string, std::shared_ptr<IOnboardingFlowController>>>
        flowMap = std::make_shared<Platform::Rx::ReactiveDictionary<
            std::string, std::shared_ptr<IOnboardingFlowController>>>();
    std::shared_ptr<OnboardingFlowContollerDictionaryReactiveAsset> flows =
        ReactiveAssets::LoadAsset<OnboardingFlowContollerDictionaryReactiveAsset>();
};

TEST_F(OnboardingFlowStateTest, ACompletionSwitchShowsItsObjectAndGoesOnceTheFlowIsComplete) {
    Node& shown = main.CreateRoot("Shown");
    auto& early = shown.AddComponent<ActivateObjectOnOnboardingFlowCompletion>();
    early.SetOnboardingFlowControllers(flows);
    early.SetOnboardingFlowKey("done");
    Node& waiting = main.CreateRoot("Waiting");
    auto& late = waiting.AddComponent<ActivateObjectOnOnboardingFlowCompletion>();
    late.SetOnboardingFlowControllers(flows);
    late.SetOnboardingFlowKey("open");
    Frame();
    EXPECT_TRUE(shown.ActiveSelf());
    // The component removes itself once it has done its work, so the test looks it up through the
    // node and no longer uses the reference.
    EXPECT_EQ(shown.GetComponent<ActivateObjectOnOnboardingFlowCompletion>(), nullptr);
    // The waiting object was created active, so the component itself has switched it off until its
    // flow completes.
    EXPECT_FALSE(waiting.ActiveSelf());
    gate.Open();
    Frame();
    EXPECT_TRUE(waiting.ActiveSelf());
    EXPECT_EQ(waiting.GetComponent<ActivateObjectOnOnboardingFlowCompletion>(), nullptr);
}

TEST_F(OnboardingFlowStateTest, SignalsWithTheComponentsKeySwitchItsObjects) {
    auto bus = std::make_shared<Signals::SignalBus>();
    auto busHolder = ReactiveAssets::LoadAsset<Signals::SignalBusReactiveAsset>();
    busHolder->SetValue(bus);
    Node& host = main.CreateRoot("Host");
    Node& target = main.CreateRoot("Target");
    // Kept inactive during the setup, so the keys, the default state and the targets are all known
    // when the component starts.
    host.SetActive(false);
    auto& component = host.AddComponent<EnableObjectOnOnboardingSignal>();
    component.SetOnboardingFlowControllers(flows);
    component.SetSignalBus(busHolder);
    component.SetSignalKey("shop");
    component.SetIsActiveByDefault(true);
    component.SetDisableWhenFlowIsCompletedKey("open");
    component.SetObjectsToEnable({&target});
    host.SetActive(true);
    EXPECT_TRUE(target.ActiveSelf());
    // A signal with another key must leave the target alone; the same value with the matching key
    // switches it off at once, without a frame between.
    bus->Fire(EnableObjectOnOnboardingSignal::ObjectActivationSignal("other", false));
    EXPECT_TRUE(target.ActiveSelf());
    bus->Fire(EnableObjectOnOnboardingSignal::ObjectActivationSignal("shop", false));
    EXPECT_FALSE(target.ActiveSelf());
    // Switches the target back on, so that the check after the gate opens shows the effect of the
    // completion and not of the earlier signal.
    bus->Fire(EnableObjectOnOnboardingSignal::ObjectActivationSignal("shop", true));
    Frame();
    gate.Open();
    EXPECT_FALSE(target.ActiveSelf());  // the flow completed
    host.SetActive(false);
    // With the host inactive and the flow complete, even a signal with the right key must not
    // bring the target back.
    bus->Fire(EnableObjectOnOnboardingSignal::ObjectActivationSignal("shop", true));
    EXPECT_FALSE(target.ActiveSelf());
}

TEST_F(OnboardingFlowStateTest, AFlowActiveHandlerFollowsTheFlow) {
    Node& host = main.CreateRoot("Host");
    host.SetActive(false);
    Node& panel = host.CreateChild("Panel");
    auto& handler = panel.AddComponent<ActiveAnimations::ActiveHandler>();
    auto& follower = host.AddComponent<Presentation::OnboardingFlowActiveHandler>();
    follower.SetActiveHandler(&handler);
    follower.SetRequiredOnboardingFlow("open");
    // With false, the panel is shown while the flow is open and hidden when it completes.
    follower.SetActivateOnCompletion(false);
    follower.Model().Set(flowMap);
    host.SetActive(true);
    EXPECT_TRUE(panel.ActiveSelf());
    Frame();
    gate.Open();
    // No frame runs after the gate opens, so the handler has to react to the completion directly.
    EXPECT_FALSE(panel.ActiveSelf());
}

// The parameter pairs the stored preference value with whether the animation should play.
class HintAnimationTest : public Platform::UI::Testing::UITest,
                          public ::testing::WithParamInterface<std::pair<int, bool>> {
protected:
    HintAnimationTest() {
        // Clears what an earlier run may have left under the same name, since an old stored value
        // would change the result.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~HintAnimationTest() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qor-onboarding-hint-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_P(HintAnimationTest, PlaysUnlessTheStoredValueIsOne) {
    auto preferences = std::make_shared<Platform::Services::Preferences>(
        Platform::Services::Files(), folder / "preferences.json");
    // For 0 nothing is stored at all, so that case covers a missing key and not a written zero.
    if (GetParam().first != 0) preferences->SetInt("hint_shop", GetParam().first);
    Node& canvas = NewCanvas("UI").GetNode();
    canvas.SetActive(false);
    auto& button = PlaceButton(canvas, "Shop", {0, 0, 100, 50});
    auto& animation = button.GetNode().AddComponent<Animations::LegacyAnimation>();
    auto clip = std::make_shared<Platform::Animation::AnimationClip>("pulse");
    clip->SetCurve("alpha", Platform::Animation::AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}}));
    // A looping clip does not end by itself, so only the click can explain why it stops.
    clip->SetWrapMode(Platform::Animation::WrapMode::Loop);
    animation.AddClip(clip);
    auto& hint = button.GetNode().AddComponent<Presentation::PlayAnimationUntilButtonIsClicked>();
    // The test passes no button or animation to the hint; both are on the same node before this
    // call.
    hint.ResetInEditor();
    hint.SetPreferenceKey("hint_shop");
    hint.SetPreferences(preferences);
    canvas.SetActive(true);
    EXPECT_EQ(animation.IsPlaying(), GetParam().second);
    button.InvokeClick();
    EXPECT_FALSE(animation.IsPlaying());
    // The click stores 1 whatever was there before: a missing value and a 2 are both replaced, and
    // a 1 stays as it is.
    EXPECT_EQ(preferences->GetInt("hint_shop"), 1);
}

// The 2 shows that the check is for exactly 1 and not for any value other than zero.
INSTANTIATE_TEST_SUITE_P(StoredValues, HintAnimationTest,
                         ::testing::Values(std::pair{0, true}, std::pair{1, false},
                                           std::pair{2, true}));

}  // namespace
}  // namespace Qor::Onboarding::Tests
