/*
 * Covers tooltips from the controller that keeps them to the views that show them. The controller
 * holds one tooltip per anchor property, drops it when its time runs out or its anchor empties,
 * and returns the record to a pool. The view tests build an overlay with two views and a
 * collection presenter, which takes a free view for a new tooltip and gets it back when the
 * tooltip ends. Time passes by stepping the engine, and a view's position is read after such a
 * step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Cameras/CameraReactiveAsset.h"
#include "common/Tooltips/Presentation/TooltipPresenters.h"
#include "common/Tooltips/TooltipController.h"
#include "common/UI/TextView.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/tasks/ManualRealTimeClock.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/WorldCamera.h"
#include "platform/world/WorldServices.h"
#include "tests/support/Assertions.h"

namespace Qor::Tooltips {
namespace {

using Platform::Engine::Node;
using Platform::Engine::WeakRef;
using AnchorProperty = Platform::Rx::ReactiveProperty<WeakRef<Node>>;

class TooltipsTest : public ::testing::Test {
protected:
    // The returned property is the key under which the tooltip is found in ActiveTooltips. A test
    // can also empty it later to let the anchor vanish.
    std::shared_ptr<AnchorProperty> Anchor(const std::string& name) {
        Node& node = scene.CreateRoot(name);
        return std::make_shared<AnchorProperty>(WeakRef<Node>(node));
    }
    // Advances in frames of a quarter second. Adding 0.5 before the cast rounds to the nearest
    // frame count: 2.75 seconds give 11.5, cut to 11 frames. Durations should be multiples of
    // 0.25, or the time that passes differs from the one asked for.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 4.0f + 0.5f); ++i) engine.Step(0.25f);
    }

    // Has to come before the scene, whose initializer calls CreateScene on it.
    Platform::Engine::Engine engine{std::make_shared<Platform::Tasks::ManualRealTimeClock>()};
    Platform::Engine::Scene scene = engine.CreateScene("s_TooltipOverlay");
    std::shared_ptr<TooltipController> controller = std::make_shared<TooltipController>();
};

// With the flag true the second call removes the tooltip of the other anchor, which had 10 seconds
// to run, and the argument 12 fills the placeholder. The tooltip is still there after 2.75 seconds
// and gone at 3.
TEST_F(TooltipsTest, AddingWithClearingShowsTheFormattedTextForItsTimeAlone) {
    const auto other = Anchor("other");
    const auto anchor = Anchor("button");
    controller->AddTooltip(other, {0, 0}, 10.0f, "old", false);

    controller->AddTooltip(anchor, {0, 50}, 3.0f, "Costs {0} gold", true, {"12"});

    ASSERT_EQ(controller->ActiveTooltips().Count(), 1);
    const auto tooltip = controller->ActiveTooltips().At(anchor);
    EXPECT_EQ(tooltip->Text(), "Costs 12 gold");
    EXPECT_EQ(tooltip->OffsetFromAnchor(), (Platform::Vector2{0, 50}));
    Seconds(2.75f);
    EXPECT_EQ(controller->ActiveTooltips().Count(), 1);
    Seconds(0.25f);
    EXPECT_EQ(controller->ActiveTooltips().Count(), 0);
    EXPECT_EQ(controller->PooledCount(), 1u);  // the cleared record was reused and came back
}

// B is added at 0.5 seconds and ends at 1.0, while A, added at 0, lasts until 2.0. One shared
// timer restarted by each addition could not give both results.
TEST_F(TooltipsTest, EachTooltipExpiresAfterItsOwnTime) {
    const auto a = Anchor("a");
    const auto b = Anchor("b");
    controller->AddTooltip(a, {}, 2.0f, "A", false);
    Seconds(0.5f);
    controller->AddTooltip(b, {}, 0.5f, "B", false);

    Seconds(0.5f);
    EXPECT_FALSE(controller->ActiveTooltips().ContainsKey(b));
    EXPECT_TRUE(controller->ActiveTooltips().ContainsKey(a));
    Seconds(1.0f);  // two seconds since A was added: a later tooltip does not keep it
    EXPECT_FALSE(controller->ActiveTooltips().ContainsKey(a));
}

TEST_F(TooltipsTest, AnAnchorThatEmptiesRemovesItsTooltipAtOnce) {
    const auto a = Anchor("a");
    const auto b = Anchor("b");
    controller->AddTooltip(a, {}, 1.0f, "A", false);
    controller->AddTooltip(b, {}, 1.0f, "B", false);

    // The tooltip disappears during this call, since no frame is stepped before the check.
    a->Set(WeakRef<Node>());

    EXPECT_FALSE(controller->ActiveTooltips().ContainsKey(a));
    Seconds(0.75f);
    EXPECT_TRUE(controller->ActiveTooltips().ContainsKey(b));  // its own timer runs on
    Seconds(0.25f);
    EXPECT_FALSE(controller->ActiveTooltips().ContainsKey(b));
}

// The refused call had already obtained a record, and it goes back to the pool: one is pooled
// while the first tooltip is still active. Without that return, a failed call would lose its
// record.
TEST_F(TooltipsTest, ASecondTooltipForTheSameAnchorFailsAndTheFirstStays) {
    const auto a = Anchor("a");
    controller->AddTooltip(a, {}, 1.0f, "first", false);
    EXPECT_THROW(controller->AddTooltip(a, {}, 1.0f, "second", false), Platform::ArgumentException);
    EXPECT_EQ(controller->ActiveTooltips().At(a)->Text(), "first");
    EXPECT_EQ(controller->PooledCount(), 1u);
}

// Nothing becomes active, and the record obtained for the call ends up in the pool despite the
// exception.
TEST_F(TooltipsTest, AnAlreadyEmptyAnchorIsRefused) {
    const auto empty = std::make_shared<AnchorProperty>(WeakRef<Node>());
    EXPECT_THROW_MESSAGE(controller->AddTooltip(empty, {}, 1.0f, "x", false),
                         Platform::ArgumentException, "The tooltip's anchor is empty.");
    EXPECT_EQ(controller->ActiveTooltips().Count(), 0);
    EXPECT_EQ(controller->PooledCount(), 1u);
}

class TooltipViewsTest : public TooltipsTest {
protected:
    // The overlay measures 400 by 300 and a view 100 by 40. A centred view therefore stays inside
    // as long as its x is within 150 and its y within 130 of the middle, which are the limits that
    // the placement test meets.
    TooltipViewsTest() {
        Node& root = scene.CreateRoot("Overlay");
        // The overlay is inactive while it is put together, so the presenters start with their
        // text view, camera asset, view list and model already in place.
        root.SetActive(false);
        Platform::UI::RectTransform::Of(root).SetSizeDelta({400.0f, 300.0f});
        std::vector<Presentation::TooltipPresenter*> views;
        for (int i = 0; i < 2; ++i) {
            Node& node = root.CreateChild("Tooltip " + std::to_string(i));
            Platform::UI::RectTransform::Of(node).SetSizeDelta({100.0f, 40.0f});
            labels.push_back(&node.AddComponent<Platform::UI::Label>());
            auto& view = node.AddComponent<UI::TextView>();
            auto& presenter = node.AddComponent<Presentation::TooltipPresenter>();
            presenter.SetTextView(&view);
            presenter.SetActiveCamera(uiCamera);
            views.push_back(&presenter);
        }
        collection = &root.AddComponent<Presentation::TooltipCollectionPresenter>();
        collection->SetTooltipPresenters(views);
        collection->Model().Set(controller);
        root.SetActive(true);
        overlay = &root;
    }
    // The anchor is a child of the overlay like the views, so the local positions of both can be
    // compared directly.
    std::shared_ptr<AnchorProperty> AnchorAt(float x, float y) {
        Node& node = overlay->CreateChild("anchor");
        node.SetLocalPosition({x, y, 0.0f});
        return std::make_shared<AnchorProperty>(WeakRef<Node>(node));
    }
    // The first view test assigns no camera to this asset, and its views are placed all the same.
    std::shared_ptr<Cameras::CameraReactiveAsset> uiCamera =
        ReactiveAssets::LoadAsset<Cameras::CameraReactiveAsset>(
            Cameras::CameraReactiveAsset::UICameraAssetName);
    Node* overlay = nullptr;
    std::vector<Platform::UI::Label*> labels;
    Presentation::TooltipCollectionPresenter* collection = nullptr;
};

// The first view lands at 20 + 50 = 70 above the middle. The second would be at 190 and -140 - 50
// = -190, so it is pulled back to 150 and -130, where it touches the edges of the overlay.
TEST_F(TooltipViewsTest, AViewFloatsAtItsOffsetAboveTheAnchorAndStaysInsideItsParent) {
    controller->AddTooltip(AnchorAt(10.0f, 20.0f), {0, 50}, 3.0f, "near", false);
    controller->AddTooltip(AnchorAt(190.0f, -140.0f), {0, -50}, 3.0f, "edge", false);
    // Views get their position during a frame, so one has to pass before the positions are read.
    engine.Step(0.25f);

    const Node& first = labels[1]->GetNode();  // the pool hands out its last view first
    const Node& second = labels[0]->GetNode();
    EXPECT_EQ(labels[1]->Text(), "near");
    EXPECT_EQ(first.LocalPosition(), (Platform::Vector3{10.0f, 70.0f, 0.0f}));
    EXPECT_EQ(labels[0]->Text(), "edge");
    EXPECT_EQ(second.LocalPosition(), (Platform::Vector3{150.0f, -130.0f, 0.0f}));
}

// The number of views does not limit the controller: the third tooltip is active and timed like
// the others but has no view. When the three expire, two views are free again, so the end of the
// unshown tooltip must not hand back a view it never had.
TEST_F(TooltipViewsTest, ATooltipBeyondTheViewsIsSkippedWithAWarning) {
    Platform::LogCapture log;
    controller->AddTooltip(AnchorAt(0, 0), {}, 1.0f, "one", false);
    controller->AddTooltip(AnchorAt(0, 0), {}, 1.0f, "two", false);
    controller->AddTooltip(AnchorAt(0, 0), {}, 1.0f, "three", false);

    EXPECT_EQ(
        log.Messages(Platform::LogLevel::Warning),
        std::vector<std::string>{"No free tooltip view: the tooltip \"three\" is not shown."});
    EXPECT_EQ(controller->ActiveTooltips().Count(), 3);
    Seconds(1.0f);
    EXPECT_EQ(collection->FreeCount(), 2u);
    // A view that returns to the pool is also switched off, so its old text does not stay on
    // screen.
    EXPECT_FALSE(labels[0]->GetNode().ActiveSelf());
}

// A change to a perspective camera stops the placement but not the tooltip. The view keeps 10 and
// 70 although its anchor has moved to 30, and the first frame after the switch back brings it to
// 30 and 70.
TEST_F(TooltipViewsTest, AViewIsPlacedOnlyWhileTheUICameraIsOrthographic) {
    Platform::World::WorldServices::Install(engine);
    auto& camera = scene.CreateRoot("UI Camera").AddComponent<Platform::World::WorldCamera>();
    uiCamera->SetValue(WeakRef<Platform::World::WorldCamera>(camera));
    const auto anchor = AnchorAt(10.0f, 20.0f);
    controller->AddTooltip(anchor, {0, 50}, 3.0f, "near", false);
    engine.Step(0.25f);
    auto* presenter = labels[1]->GetNode().GetComponent<Presentation::TooltipPresenter>();
    ASSERT_NE(presenter, nullptr);
    EXPECT_EQ(presenter->GetNode().LocalPosition(), (Platform::Vector3{10.0f, 70.0f, 0.0f}));

    camera.Orthographic().SetProjection(Platform::Camera::CameraProjection::Perspective);
    anchor->Value().Get()->SetLocalPosition({30.0f, 20.0f, 0.0f});

    // A direct call lets the exception through, whereas the same failure during a frame is logged
    // by the engine.
    EXPECT_THROW_MESSAGE(presenter->Place(), Platform::NotImplementedException,
                         "Non-orthographic cameras are not supported");
    // The capture starts after the direct call, so the one entry expected below belongs to the
    // single frame that follows.
    Platform::LogCapture log;
    engine.Step(0.25f);  // every late update fails the same way
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, Platform::LogLevel::Exception);
    EXPECT_EQ(entries[0].message, "Non-orthographic cameras are not supported");
    EXPECT_EQ(presenter->GetNode().LocalPosition(), (Platform::Vector3{10.0f, 70.0f, 0.0f}));

    camera.Orthographic().SetProjection(Platform::Camera::CameraProjection::Orthographic);
    engine.Step(0.25f);
    EXPECT_EQ(presenter->GetNode().LocalPosition(), (Platform::Vector3{30.0f, 70.0f, 0.0f}));
}

}  // namespace
}  // namespace Qor::Tooltips
