/*
 * Checks that an onboarding pointer sits beside the scene object it points at, follows it, carries
 * its text and, when it blocks, keeps taps away from the rest of the screen. The fixture builds a
 * game canvas with an overlay canvas above it and gives the presenter two views, a blocker and the
 * holder of the controller. The tests add or remove pointers on the controller and read the
 * outcome from the views, the blocker and the list of clicks. Showing, hiding and blocking are
 * checked straight after the call, while positions are read only after a frame has run.
 */
#include "common/Onboarding/Presentation/Pointer/OnboardingPointerPresenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/UI/TextView.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/ui/UITestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Onboarding::Tests {
namespace {

using Platform::Vector2;
using Platform::Vector3;
using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using Platform::UI::RectTransform;

// The overlay (an 800 x 600 canvas above the game) with two 40 x 20 pointer views, a blocker
// over the whole screen and the presenter on the canvas.
class OnboardingPointerPresenterTest : public Platform::UI::Testing::UITest {
protected:
    OnboardingPointerPresenterTest() {
        game = &NewCanvas("Game", 0).GetNode();
        auto& overlayCanvas = NewCanvas("Overlay", 10);
        overlay = &overlayCanvas.GetNode();
        // The overlay stays inactive until the presenter has its canvas, views, blocker and
        // controller, so that it is never enabled half configured.
        overlay->SetActive(false);
        blocker = &PlaceImage(*overlay, "Blocker", {0, 0, 800, 600});
        std::vector<OnboardingPointerPresenter::Pointer> views;
        for (int i = 0; i < 2; ++i) {
            Node& view = overlay->CreateChild("Pointer " + std::to_string(i));
            Centred(view, {40.0f, 20.0f});
            Node& arrow = view.CreateChild("Arrow");
            Centred(arrow, {10.0f, 10.0f});
            labels.push_back(&view.AddComponent<Platform::UI::Label>());
            auto& text = view.AddComponent<UI::TextView>();
            views.push_back(
                {WeakRef<Node>(view), WeakRef<Node>(arrow), WeakRef<UI::TextView>(text)});
        }
        presenter = &overlay->AddComponent<OnboardingPointerPresenter>();
        presenter->SetCanvas(&overlayCanvas);
        presenter->SetController(holder);
        presenter->SetPointers(views);
        presenter->SetInputBlocker(blocker);
        holder->SetValue(controller);
        overlay->SetActive(true);
        Frame();
    }
    // With the anchors and the pivot all in the middle, a node's local position is the distance
    // from its parent's centre to its own, which is how the expected positions below are written.
    static RectTransform& Centred(Node& node, Vector2 size) {
        RectTransform& rect = RectTransform::Of(node);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.5f, 0.5f});
        rect.SetSizeDelta(size);
        return rect;
    }
    // A 100 x 50 button of the game whose centre is at `centre` (canvas units from the screen's
    // centre, y up), with its pivot at its lower-left corner.
    SceneAnchor ButtonAt(Vector2 centre, const std::string& name = "Target") {
        Node& node = game->CreateChild(name);
        RectTransform& rect = RectTransform::Of(node);
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta({100.0f, 50.0f});
        // The pivot is a corner, so half the size comes off the centre: a centre of (-100, 50)
        // gives an anchored position of (-150, 25). Placement that measured from the pivot instead
        // of the middle of the rectangle would therefore miss by (50, 25).
        rect.SetAnchoredPosition(centre - Vector2{50.0f, 25.0f});
        node.AddComponent<Platform::UI::Image>();
        auto& button = node.AddComponent<Platform::UI::Button>();
        clickWatch.push_back(button.OnClick().Subscribe(
            [this, name](const Platform::Rx::Unit&) { clicks.push_back(name); }));
        // The caller and `anchors` share one reactive property, so a test can empty or refill it
        // later and the pointer added with it sees the change.
        auto anchor =
            std::make_shared<Platform::Rx::ReactiveProperty<WeakRef<Node>>>(WeakRef<Node>(node));
        anchors.push_back(anchor);
        return anchor;
    }
    // Views are taken from the end of the list, so the first pointer gets labels[1] and the second
    // labels[0]. `taken` must be 0 or 1.
    Node& ViewOf(int taken) const { return labels[1 - taken]->GetNode(); }  // the last view first
    Node& ArrowOf(int taken) const { return *ViewOf(taken).FindChild("Arrow"); }

    std::shared_ptr<OnboardingPointerControllerReactiveAsset> holder =
        ReactiveAssets::LoadAsset<OnboardingPointerControllerReactiveAsset>();
    std::shared_ptr<OnboardingPointerController> controller =
        std::make_shared<OnboardingPointerController>();
    Node* game = nullptr;
    Node* overlay = nullptr;
    Platform::UI::Image* blocker = nullptr;
    std::vector<Platform::UI::Label*> labels;
    OnboardingPointerPresenter* presenter = nullptr;
    // Kept in the order of the ButtonAt calls: anchors[1] belongs to the second button a test
    // makes.
    std::vector<std::shared_ptr<Platform::Rx::ReactiveProperty<WeakRef<Node>>>> anchors;
    std::vector<Platform::Rx::Disposable> clickWatch;
    std::vector<std::string> clicks;
};

// One pointer and where it should end up, in canvas units with y up. The angle is in degrees and
// picks the side of the anchor: 0 is right, 90 above, 180 left. The view is measured from the
// middle of the canvas, the arrow from the middle of the view.
struct PlacementCase {
    const char* name;
    Vector2 anchorCentre;
    float angle;
    Vector2 offset;
    Vector2 view;   // the view's local position
    Vector2 arrow;  // the arrow's local position
};

class PointerPlacement : public OnboardingPointerPresenterTest,
                         public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PointerPlacement, SitsBesideTheAnchorAndInsideItsParent) {
    const auto& c = GetParam();
    controller->AddPointer(ButtonAt(c.anchorCentre), c.angle, c.offset, "", false);
    Frame();
    const Vector3 view = ViewOf(0).LocalPosition();
    const Vector3 arrow = ArrowOf(0).LocalPosition();
    EXPECT_NEAR(view.x, c.view.x, 1e-3f);
    EXPECT_NEAR(view.y, c.view.y, 1e-3f);
    EXPECT_NEAR(arrow.x, c.arrow.x, 1e-3f);
    EXPECT_NEAR(arrow.y, c.arrow.y, 1e-3f);
    // The arrow keeps the pointer's angle even in the cases where an edge of the canvas holds the
    // view back.
    EXPECT_FLOAT_EQ(ArrowOf(0).LocalRotation(), c.angle);
}

// WithAnOffset goes left and then up: -100 - 50 - 20 = -170 and 50 + 15 = 65. HeldAtTheTop reaches
// 270 + 25 + 10 = 305, beyond 300 - 10, so the view is held at 290 and the arrow moves from -10 by
// the 15 left over, to 5.
INSTANTIATE_TEST_SUITE_P(
    Table, PointerPlacement,
    ::testing::Values(
        // 50 (half the anchor) + 20 (half the view) to the right; the arrow at the view's edge.
        PlacementCase{"RightOfTheAnchor", {-100, 50}, 0, {}, {-30, 50}, {-20, 0}},
        PlacementCase{"Above", {-100, 50}, 90, {}, {-100, 85}, {0, -10}},
        PlacementCase{"WithAnOffset", {-100, 50}, 180, {0, 15}, {-170, 65}, {20, 0}},
        // 350 + 70 = 420 lies beyond 400 - 20: held at 380, the arrow moved by the 40 left over.
        PlacementCase{"HeldAtTheRightEdge", {350, 0}, 0, {}, {380, 0}, {20, 0}},
        PlacementCase{"HeldAtTheTop", {0, 270}, 90, {}, {0, 290}, {0, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnboardingPointerPresenterTest, TheBlockerIsOnExactlyWhileAShownPointerBlocks) {
    const SceneAnchor quiet = ButtonAt({-200, 0}, "Quiet");
    const SceneAnchor blocking = ButtonAt({200, 0}, "Blocking");
    controller->AddPointer(quiet, 0, {}, "", false);
    EXPECT_FALSE(blocker->RaycastTarget());
    controller->AddPointer(blocking, 0, {}, "Tap", true);
    EXPECT_TRUE(blocker->RaycastTarget());
    anchors[1]->Set(WeakRef<Node>());  // the blocking pointer's object unloads
    EXPECT_FALSE(ViewOf(1).ActiveSelf());
    EXPECT_FALSE(blocker->RaycastTarget());
    // The pointer is still registered with the controller, so refilling its anchor is enough to
    // bring back the view and the blocking.
    anchors[1]->Set(WeakRef<Node>(*game->FindChild("Blocking")));
    EXPECT_TRUE(ViewOf(1).ActiveSelf());
    EXPECT_TRUE(blocker->RaycastTarget());
    controller->RemovePointer(blocking);
    EXPECT_FALSE(blocker->RaycastTarget());
    EXPECT_FALSE(ViewOf(1).ActiveSelf());
    // The quiet pointer still holds one of the two views.
    EXPECT_EQ(presenter->FreeCount(), 1u);
}

TEST_F(OnboardingPointerPresenterTest, AViewFollowsItsAnchorAndShowsThePointersText) {
    const SceneAnchor anchor = ButtonAt({-100, 50});
    controller->AddPointer(anchor, 0, {}, "Tap {0}", false, {"here"});
    Frame();
    EXPECT_EQ(labels[1]->Text(), "Tap here");
    // The pivot is the lower-left corner, so the button's centre is now (0 + 50, -25 + 25) = (50,
    // 0), and the view belongs at 50 + 50 + 20 = 120.
    RectTransform::Of(*game->FindChild("Target")).SetAnchoredPosition({0.0f, -25.0f});
    Frame();
    EXPECT_NEAR(ViewOf(0).LocalPosition().x, 120.0f, 1e-3f);
    EXPECT_NEAR(ViewOf(0).LocalPosition().y, 0.0f, 1e-3f);
}

TEST_F(OnboardingPointerPresenterTest,
       ABlockingPointerLetsTapsOnItsButtonThroughAndSwallowsOthers) {
    const SceneAnchor target = ButtonAt({-100, 50}, "Target");
    ButtonAt({200, -100}, "Elsewhere");
    controller->AddPointer(target, 0, {}, "", true);
    Frame();
    // Taps count from the top left of the screen with y down, so the canvas point (-100, 50)
    // becomes (400 - 100, 300 - 50).
    Tap({400.0f - 100.0f, 300.0f - 50.0f});  // the target's centre on the screen
    EXPECT_EQ(clicks, std::vector<std::string>{"Target"});
    // The other button's centre, (200, -100) on the canvas, is (600, 400) here. The blocker takes
    // this tap, so the list of clicks stays as it was.
    Tap({400.0f + 200.0f, 300.0f + 100.0f});
    EXPECT_EQ(clicks, std::vector<std::string>{"Target"});
    controller->RemovePointer(target);
    Frame();
    Tap({600.0f, 400.0f});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Target", "Elsewhere"}));
}

TEST_F(OnboardingPointerPresenterTest, APointerBeyondTheViewsFailsAndItsRemovalIsQuiet) {
    const SceneAnchor first = ButtonAt({-200, 0}, "A");
    const SceneAnchor second = ButtonAt({0, 0}, "B");
    const SceneAnchor third = ButtonAt({200, 0}, "C");
    controller->AddPointer(first, 0, {}, "", false);
    controller->AddPointer(second, 0, {}, "", false);
    // Both views are in use, and the presenter's failure comes out of AddPointer itself. The
    // controller has the pointer registered by then, hence the count of 3, but a pointer without a
    // view must not switch the blocker on.
    EXPECT_THROW_MESSAGE(controller->AddPointer(third, 0, {}, "", true),
                         Platform::InvalidOperationException, "Stack empty.");
    EXPECT_EQ(controller->ActivePointers().Count(), 3);
    EXPECT_FALSE(blocker->RaycastTarget());
    // The third pointer never took a view, so its removal must neither throw nor give one back.
    controller->RemovePointer(third);
    EXPECT_EQ(presenter->FreeCount(), 0u);
    controller->RemovePointer(first);
    EXPECT_EQ(presenter->FreeCount(), 1u);
}

TEST_F(OnboardingPointerPresenterTest, DisablingTakesTheViewsDownAndEnablingShowsThemAgain) {
    controller->AddPointer(ButtonAt({0, 0}), 0, {}, "", true);
    overlay->SetActive(false);
    EXPECT_EQ(presenter->FreeCount(), 2u);
    EXPECT_FALSE(blocker->RaycastTarget());
    // The controller kept the pointer while the overlay was off, so enabling shows it again
    // without another AddPointer.
    overlay->SetActive(true);
    EXPECT_EQ(presenter->FreeCount(), 1u);
    EXPECT_TRUE(ViewOf(0).ActiveSelf());
    EXPECT_TRUE(blocker->RaycastTarget());
}

TEST_F(OnboardingPointerPresenterTest, APerspectiveCameraLeavesTheViewWhereItWas) {
    Platform::World::WorldServices::Install(engine);
    auto& camera = main.CreateRoot("UI Camera").AddComponent<Platform::World::WorldCamera>();
    auto uiCamera = ReactiveAssets::LoadAsset<Cameras::CameraReactiveAsset>(
        Cameras::CameraReactiveAsset::UICameraAssetName);
    uiCamera->SetValue(WeakRef<Platform::World::WorldCamera>(camera));
    presenter->SetActiveCamera(uiCamera);
    const SceneAnchor anchor = ButtonAt({-100, 50});
    controller->AddPointer(anchor, 0, {}, "", false);
    Frame();
    EXPECT_NEAR(ViewOf(0).LocalPosition().x, -30.0f, 1e-3f);

    camera.Orthographic().SetProjection(Platform::Camera::CameraProjection::Perspective);
    RectTransform::Of(*game->FindChild("Target")).SetAnchoredPosition({0.0f, -25.0f});
    // Capturing starts after the orthographic frame, so the list holds what one perspective frame
    // logs. Had the view followed the button it would be at 120 instead of -30.
    Platform::LogCapture log;
    Frame();
    EXPECT_EQ(log.Messages(Platform::LogLevel::Exception),
              std::vector<std::string>{"Non-orthographic cameras are not supported"});
    EXPECT_NEAR(ViewOf(0).LocalPosition().x, -30.0f, 1e-3f);
}

}  // namespace
}  // namespace Qor::Onboarding::Tests
