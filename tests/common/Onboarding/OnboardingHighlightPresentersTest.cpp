/*
 * Checks that a pool of two highlight views mirrors the highlights held by a controller: placement
 * over the button, pulse, input blocker, dark background and the raised sorting of the button. The
 * fixture builds a game canvas and a higher overlay canvas, wires the presenters while the overlay
 * is inactive, hands them the controller and activates the overlay last. Tests then add or remove
 * highlights, or change what an anchor points at, and inspect the nodes. Some effects are expected
 * within the call, others are read after a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Animations/ActiveHandler.h"
#include "common/Onboarding/ButtonHighlights/OnboardingHighlightUIButtonController.h"
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonCollectionPresenter.h"
#include "common/Onboarding/Presentation/ButtonHighlights/OnboardingHighlightUIButtonEntryPresenter.h"
#include "common/Onboarding/ReactiveAssets/OnboardingHighlightUIButtonControllerReactiveAsset.h"
#include "platform/core/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Onboarding::Tests {
namespace {

using Platform::Vector2;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::UI::RectTransform;
using Presentation::OnboardingHighlightUIButtonCollectionPresenter;
using Presentation::OnboardingHighlightUIButtonEntryPresenter;

class OnboardingHighlightPresentersTest : public Platform::UI::Testing::UITest {
protected:
    OnboardingHighlightPresentersTest() {
        game = &NewCanvas("Game", 0).GetNode();
        overlay = &NewCanvas("Overlay", 10).GetNode();
        // Stays inactive until the references, the views and the model are all set, so the
        // presenters do not become active half wired.
        overlay->SetActive(false);
        backgroundNode = &PlaceImage(*overlay, "Dark", {0, 0, 800, 600}).GetNode();
        blockerNode = &PlaceImage(*overlay, "Blocker", {0, 0, 800, 600}).GetNode();
        std::vector<OnboardingHighlightUIButtonEntryPresenter*> views;
        for (int i = 0; i < 2; ++i) {
            Node& view = overlay->CreateChild("Highlight " + std::to_string(i));
            RectTransform& rect = RectTransform::Of(view);
            // With both anchors at the centre, the size delta is the size itself and positions
            // count from the middle of the overlay. The starting size of 10 by 10 matches no test
            // button, so a matching size must come from the presenter.
            rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            rect.SetSizeDelta({10.0f, 10.0f});
            auto& group = view.AddComponent<Platform::UI::CanvasGroup>();
            auto& fill = view.AddComponent<Platform::UI::Image>();
            auto& entry = view.AddComponent<OnboardingHighlightUIButtonEntryPresenter>();
            entry.SetCanvasGroup(&group);
            // Only the fill graphic is supplied; the presenter has to cope with the other two
            // being null.
            entry.SetGraphics(&fill, nullptr, nullptr);
            views.push_back(&entry);
        }
        collection = &overlay->AddComponent<OnboardingHighlightUIButtonCollectionPresenter>();
        collection->SetInputBlocker(&blockerNode->AddComponent<ActiveAnimations::ActiveHandler>());
        collection->SetBackground(&backgroundNode->AddComponent<ActiveAnimations::ActiveHandler>());
        collection->SetButtonHighlights(views);
        entries = views;
        // Set before activation, so the collection already has its controller when the overlay
        // becomes active.
        collection->Model().Set(controller);
        overlay->SetActive(true);
        Frame();
    }
    // Places a button on the game canvas and returns an anchor asset pointing at it. The asset,
    // not the node, identifies the highlight when it is removed.
    std::shared_ptr<ReactiveAssets::TransformReactiveAsset> ButtonAt(Platform::Render::Rect rect,
                                                                     const std::string& name) {
        Node& node = PlaceButton(*game, name, rect).GetNode();
        auto asset = ReactiveAssets::LoadAsset<ReactiveAssets::TransformReactiveAsset>(name);
        asset->SetValue(WeakRef<Node>(node));
        return asset;
    }
    // The two flags are chosen independently, so tests can tell which highlight drives the blocker
    // and which the background.
    std::shared_ptr<const OnboardingHighlightUIButtonConfig> Config(
        std::shared_ptr<ReactiveAssets::TransformReactiveAsset> anchor, bool block, bool dark) {
        auto animation = std::make_shared<OnboardingHighlightUIButtonAnimationConfig>();
        animation->BlockOtherInput = block;
        animation->HasDarkBackgroundOverlay = dark;
        animation->FillColor = {1.0f, 0.8f, 0.2f, 1.0f};
        auto holder =
            ReactiveAssets::LoadAsset<OnboardingHighlightUIButtonAnimationConfigReactiveAsset>();
        holder->SetValue(animation);
        auto config = std::make_shared<OnboardingHighlightUIButtonConfig>();
        config->SceneAnchor = std::move(anchor);
        config->AnimationConfig = std::move(holder);
        return config;
    }
    // Free views are taken from the end of the list: the first highlight (taken 0) gets
    // entries[1], the second (taken 1) gets entries[0]. Valid only for 0 and 1.
    Node& ViewOf(int taken) const { return entries[1 - taken]->GetNode(); }

    std::shared_ptr<OnboardingHighlightUIButtonController> controller =
        std::make_shared<OnboardingHighlightUIButtonController>();
    Node* game = nullptr;
    Node* overlay = nullptr;
    Node* blockerNode = nullptr;
    Node* backgroundNode = nullptr;
    std::vector<OnboardingHighlightUIButtonEntryPresenter*> entries;
    OnboardingHighlightUIButtonCollectionPresenter* collection = nullptr;
};

TEST_F(OnboardingHighlightPresentersTest, AViewLiesOverItsButtonAndPulses) {
    const auto play = ButtonAt({100, 100, 120, 60}, "Play");
    controller->AddHighlight(Config(play, false, false));
    Frame();
    Node& view = ViewOf(0);
    EXPECT_TRUE(view.ActiveSelf());
    EXPECT_EQ(RectTransform::Of(view).Size(), (Vector2{120.0f, 60.0f}));
    // The button's centre, (160, 130) on the screen, in the overlay's space.
    EXPECT_NEAR(view.LocalPosition().x, 160.0f - 400.0f, 1e-3f);
    // Screen y grows downwards while the overlay's y grows upwards from its centre at (400, 300).
    // So y is 300 - 130 = 170, and x is 160 - 400 = -240.
    EXPECT_NEAR(view.LocalPosition().y, 300.0f - 130.0f, 1e-3f);
    EXPECT_EQ(view.GetComponent<Platform::UI::Image>()->GetColor(),
              (Platform::Color{1.0f, 0.8f, 0.2f, 1.0f}));
    EXPECT_TRUE(entries[1]->IsPulsing());
    const float scaleBefore = view.LocalScale().x;
    // Only the direction of the pulse is compared: after 20 more frames the view must be larger
    // than the sample and partly transparent. A change of timing that breaks either needs another
    // frame count.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_GT(view.LocalScale().x, scaleBefore);
    EXPECT_LT(view.GetComponent<Platform::UI::CanvasGroup>()->Alpha(), 1.0f);
}

// No frame is stepped here, so the blocker and the background must switch inside the add and
// remove calls.
TEST_F(OnboardingHighlightPresentersTest, TheBlockerAndTheDarkBackgroundFollowTheShownHighlights) {
    const auto play = ButtonAt({100, 100, 120, 60}, "Play");
    const auto shop = ButtonAt({300, 100, 120, 60}, "Shop");
    EXPECT_FALSE(blockerNode->ActiveSelf());
    EXPECT_FALSE(backgroundNode->ActiveSelf());
    controller->AddHighlight(Config(play, true, false));
    EXPECT_TRUE(blockerNode->ActiveSelf());
    EXPECT_FALSE(backgroundNode->ActiveSelf());
    controller->AddHighlight(Config(shop, false, true));
    EXPECT_TRUE(backgroundNode->ActiveSelf());
    // Only Play asked for blocking, so its removal hides the blocker, while Shop's dark background
    // has to stay.
    controller->RemoveHighlight(play);
    EXPECT_FALSE(blockerNode->ActiveSelf());
    EXPECT_TRUE(backgroundNode->ActiveSelf());
    controller->RemoveHighlight(shop);
    EXPECT_FALSE(blockerNode->ActiveSelf());
    EXPECT_FALSE(backgroundNode->ActiveSelf());
    EXPECT_EQ(collection->FreeCount(), 2u);
}

TEST_F(OnboardingHighlightPresentersTest,
       AHighlightBeyondTheViewsIsWarnedAboutAndItsRemovalIsQuiet) {
    const auto a = ButtonAt({0, 0, 50, 50}, "A");
    const auto b = ButtonAt({100, 0, 50, 50}, "B");
    const auto c = ButtonAt({200, 0, 50, 50}, "C");
    controller->AddHighlight(Config(a, false, false));
    controller->AddHighlight(Config(b, false, false));
    // Created after both views are taken, so that the warning of the third add is the only one it
    // can hold.
    Platform::LogCapture log;
    controller->AddHighlight(Config(c, true, false));
    EXPECT_EQ(log.Messages(Platform::LogLevel::Warning),
              std::vector<std::string>{
                  "No more button highlights available! Consider increasing the pool size."});
    // The controller does not know the size of the pool: it keeps the third highlight even though
    // no view shows it.
    EXPECT_EQ(controller->ActiveHighlights().Count(), 3);
    controller->RemoveHighlight(c);
    EXPECT_TRUE(log.Messages(Platform::LogLevel::Exception).empty());
    // The removed highlight had no view to give back, and the other two still hold theirs, so
    // nothing becomes free.
    EXPECT_EQ(collection->FreeCount(), 0u);
}

TEST_F(OnboardingHighlightPresentersTest, ADarkOverlayLiftsTheButtonForTheTimeOfTheHighlight) {
    const auto bare = ButtonAt({0, 0, 50, 50}, "Bare");
    const auto own = ButtonAt({100, 0, 50, 50}, "Own");
    // Given its own canvas before the highlight, unlike Bare, so both ways of lifting are covered:
    // adding a canvas and raising an existing one.
    auto& ownCanvas = own->Value().Get()->AddComponent<Platform::UI::Canvas>();
    ownCanvas.SetSortingOrder(4);
    controller->AddHighlight(Config(bare, false, true));
    controller->AddHighlight(Config(own, false, true));
    Node& bareNode = *bare->Value().Get();
    auto* added = bareNode.GetComponent<Platform::UI::Canvas>();
    ASSERT_NE(added, nullptr);
    // A nested canvas sorts with its parent unless it overrides sorting, so without this flag the
    // order below would have no effect.
    EXPECT_TRUE(added->OverrideSorting());
    EXPECT_EQ(added->SortingOrder(), OnboardingHighlightUIButtonEntryPresenter::LiftedSortingOrder);
    EXPECT_EQ(ownCanvas.SortingOrder(), 30001);
    controller->RemoveHighlight(bare);
    controller->RemoveHighlight(own);
    Frame();
    // The borrowed canvas is gone, while the button's own canvas survives and has its earlier
    // order of 4 back. Both are read after a frame.
    EXPECT_EQ(bareNode.GetComponent<Platform::UI::Canvas>(), nullptr);
    EXPECT_EQ(ownCanvas.SortingOrder(), 4);
}

TEST_F(OnboardingHighlightPresentersTest, AnAnchorMovingToAnotherObjectLiftsOnlyTheNewOne) {
    const auto anchor = ButtonAt({0, 0, 50, 50}, "First");
    Node& first = *anchor->Value().Get();
    Node& second = PlaceButton(*game, "Second", {100, 0, 50, 50}).GetNode();
    controller->AddHighlight(Config(anchor, false, true));
    ASSERT_NE(first.GetComponent<Platform::UI::Canvas>(), nullptr);
    // The highlight stays registered under the same asset; only the node behind it changes. The
    // presenter must undo the lift on the old node before it loses track of it, or the first
    // button would stay above the overlay.
    anchor->SetValue(WeakRef<Node>(second));
    Frame();
    EXPECT_EQ(first.GetComponent<Platform::UI::Canvas>(), nullptr);
    ASSERT_NE(second.GetComponent<Platform::UI::Canvas>(), nullptr);
    EXPECT_EQ(second.GetComponent<Platform::UI::Canvas>()->SortingOrder(), 30001);
}

TEST_F(OnboardingHighlightPresentersTest, AnEmptiedAnchorHidesItsViewUntilTheObjectReturns) {
    const auto play = ButtonAt({100, 100, 120, 60}, "Play");
    controller->AddHighlight(Config(play, false, false));
    // Taken while the anchor still points at the button, since the emptied anchor can no longer
    // supply it.
    Node& button = *play->Value().Get();
    // The highlight is not removed, so the view stays reserved for it: it only hides, and the same
    // view shows again once the anchor is filled.
    play->SetValue(WeakRef<Node>());
    EXPECT_FALSE(ViewOf(0).ActiveSelf());
    EXPECT_FALSE(entries[1]->Model().Value());
    play->SetValue(WeakRef<Node>(button));
    EXPECT_TRUE(ViewOf(0).ActiveSelf());
    EXPECT_TRUE(entries[1]->Model().Value());
}

TEST_F(OnboardingHighlightPresentersTest, ABlockingHighlightLetsTapsOnItsButtonThrough) {
    std::vector<std::string> clicks;
    const auto play = ButtonAt({100, 100, 120, 60}, "Play");
    auto watch = play->Value().Get()->GetComponent<Platform::UI::Button>()->OnClick().Subscribe(
        [&clicks](const Platform::Rx::Unit&) { clicks.push_back("Play"); });
    const auto other = ButtonAt({400, 400, 120, 60}, "Other");
    auto watchOther =
        other->Value().Get()->GetComponent<Platform::UI::Button>()->OnClick().Subscribe(
            [&clicks](const Platform::Rx::Unit&) { clicks.push_back("Other"); });
    controller->AddHighlight(Config(play, true, false));
    Frame();
    // This point lies inside Other, which spans 400 to 520 by 400 to 460, but the blocker covers
    // the whole 800 by 600 screen and takes the tap.
    Tap({420, 420});
    // Inside Play, which spans 100 to 220 by 100 to 160. The tap must reach the button although
    // the blocker is active.
    Tap({150, 120});
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
