/*
 * Checks how anchors, pivot, size delta and anchored position turn into a rectangle in the parent,
 * a node position and a screen rectangle, and how canvas scaling and a camera change the result.
 * Most tests hang a child under a 400 x 200 parent in the middle of the screen, set it up and
 * compare exact numbers. Local and world y grow upwards while screen y grows downwards from the
 * top, so vertical values flip between the two. Rectangles are worked out when asked for, whereas
 * a parent's resize is checked on the child's node after a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/tasks/Forget.h"
#include "platform/ui/CanvasScaler.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

// A child of a 400 x 200 parent centred on an 800 x 600 screen (parent rect -200..200 by
// -100..100 around its pivot, screen rect 200..600 by 200..400).
struct PlacementCase {
    // Names the case in the test output through the generator at the end of the table.
    const char* name;
    // The inputs. Anchors are fractions of the parent's size, 0 at its left or lower edge and 1 at
    // its right or upper edge; the pivot is the same kind of fraction of the child's own size.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    // The child's rectangle around its own pivot, so its corner is minus pivot times size: a 50 x
    // 40 child with pivot (1, 1) starts at (-50, -40).
    LocalRect rect;
    // Where the pivot lies in the parent: the point between the anchors at the pivot's fraction,
    // plus the anchored position. Anchors at (1, 1) with (-5, -5) give (200 - 5, 100 - 5) = (195,
    // 95).
    Vector2 pivotPosition;
    // In screen pixels from the upper-left corner, with y at the top edge. A pivot at (195, 95) on
    // the child's upper-right corner gives x = 400 + 195 - 50 = 545 and y = 300 - 95 = 205.
    Render::Rect screen;
    // Distances of the lower-left corner from anchorMin and of the upper-right corner from
    // anchorMax. They differ by the size delta: (10, 5) and (-10, -5) belong to a delta of (-20,
    // -10).
    Vector2 offsetMin, offsetMax;
};

class RectPlacement : public UITest, public ::testing::WithParamInterface<PlacementCase> {
protected:
    // Builds the tree for the current parameter. The parent keeps its default anchors and pivot,
    // which centre it in the canvas, so setting its size is enough to get the rectangle the table
    // assumes.
    RectTransform& Child() {
        Canvas& canvas = NewCanvas("Canvas");
        RectTransform& parent = RectTransform::Of(canvas.GetNode().CreateChild("Parent"));
        parent.SetSizeDelta({400.0f, 200.0f});
        const PlacementCase& c = GetParam();
        RectTransform& child = RectTransform::Of(parent.GetNode().CreateChild("Child"));
        child.SetAnchors(c.anchorMin, c.anchorMax);
        child.SetPivot(c.pivot);
        child.SetSizeDelta(c.sizeDelta);
        child.SetAnchoredPosition(c.anchoredPosition);
        return child;
    }
};

TEST_P(RectPlacement, PlacesTheRectangleInItsParent) {
    const PlacementCase& c = GetParam();
    RectTransform& child = Child();
    // Runs the layout once, so that the node positions checked below are compared after a full
    // frame.
    Frame();
    EXPECT_EQ(child.Rect(), c.rect);
    EXPECT_EQ(child.PivotPosition(), c.pivotPosition);
    EXPECT_EQ(child.ScreenRect(), c.screen);
    EXPECT_EQ(child.OffsetMin(), c.offsetMin);
    EXPECT_EQ(child.OffsetMax(), c.offsetMax);
    // The node sits at the pivot: the canvas node is at the screen centre with scale 1.
    EXPECT_EQ(child.GetNode().LocalPosition(), Vector3::FromVector2(c.pivotPosition));
    // World y goes up from the bottom of the screen: a pivot at y -80 lies at world y 220, though
    // at 380 in screen coordinates.
    EXPECT_EQ(child.GetNode().Position(),
              (Vector3{400.0f + c.pivotPosition.x, 300.0f + c.pivotPosition.y, 0.0f}));
}

// The size is the anchors' span plus the size delta. In the last case the anchors span 0.25 to
// 0.75 of 400, which is 200, so the width is 200 + 10 = 210; vertically they coincide, so the
// height is the delta, 20. Its pivot is at x = -100 + 3 = -97 and y = 0 + 4 = 4. The cases cover a
// point anchor in the centre and at corners, stretching on both axes, and stretching on one.
INSTANTIATE_TEST_SUITE_P(AnchorsAndPivots, RectPlacement,
                         ::testing::Values(PlacementCase{"Centred",
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0.5f, 0.5f},
                                                         {0, 0},
                                                         {100, 50},
                                                         {-50, -25, 100, 50},
                                                         {0, 0},
                                                         {350, 275, 100, 50},
                                                         {-50, -25},
                                                         {50, 25}},
                                           PlacementCase{"LowerLeftCorner",
                                                         {0, 0},
                                                         {0, 0},
                                                         {0, 0},
                                                         {10, 20},
                                                         {100, 50},
                                                         {0, 0, 100, 50},
                                                         {-190, -80},
                                                         {210, 330, 100, 50},
                                                         {10, 20},
                                                         {110, 70}},
                                           PlacementCase{"StretchedWithInsets",
                                                         {0, 0},
                                                         {1, 1},
                                                         {0.5f, 0.5f},
                                                         {0, 0},
                                                         {-20, -10},
                                                         {-190, -95, 380, 190},
                                                         {0, 0},
                                                         {210, 205, 380, 190},
                                                         {10, 5},
                                                         {-10, -5}},
                                           PlacementCase{"UpperRightInset",
                                                         {1, 1},
                                                         {1, 1},
                                                         {1, 1},
                                                         {-5, -5},
                                                         {50, 40},
                                                         {-50, -40, 50, 40},
                                                         {195, 95},
                                                         {545, 205, 50, 40},
                                                         {-55, -45},
                                                         {-5, -5}},
                                           PlacementCase{"TopBar",
                                                         {0, 1},
                                                         {1, 1},
                                                         {0.5f, 1},
                                                         {0, 0},
                                                         {0, 30},
                                                         {-200, -30, 400, 30},
                                                         {0, 100},
                                                         {200, 200, 400, 30},
                                                         {0, -30},
                                                         {0, 0}},
                                           PlacementCase{"PartlyStretchedUpperLeftPivot",
                                                         {0.25f, 0.5f},
                                                         {0.75f, 0.5f},
                                                         {0, 1},
                                                         {3, 4},
                                                         {10, 20},
                                                         {0, -20, 210, 20},
                                                         {-97, 4},
                                                         {303, 296, 210, 20},
                                                         {3, -16},
                                                         {13, 4}}),
                         [](const auto& info) { return std::string(info.param.name); });

class RectTransformTest : public UITest {
protected:
    // Like the parent in RectPlacement, but the child is left to the test. Its canvas comes from
    // the fixture's screen of 800 x 600.
    RectTransform& Parent() {
        Canvas& canvas = NewCanvas("Canvas");
        RectTransform& parent = RectTransform::Of(canvas.GetNode().CreateChild("Parent"));
        parent.SetSizeDelta({400.0f, 200.0f});
        return parent;
    }
};

TEST_F(RectTransformTest, OffsetsSetTheCornersFromTheAnchors) {
    RectTransform& child = RectTransform::Of(Parent().GetNode().CreateChild("Child"));
    child.SetAnchors({0, 0}, {1, 1});
    // The two offsets are set one after the other, so setting the upper one must leave the lower
    // one alone. Width becomes 400 - 10 - 30 = 360 and height 200 - 20 - 40 = 140; the top edge is
    // at 200 + 40 = 240.
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    EXPECT_EQ(child.OffsetMin(), (Vector2{10, 20}));
    EXPECT_EQ(child.OffsetMax(), (Vector2{-30, -40}));
    // Parent -200..200 x -100..100: the corners sit the offsets inside its edges.
    EXPECT_EQ(child.ScreenRect(), (Render::Rect{210, 240, 360, 140}));
}

TEST_F(RectTransformTest, FollowsItsParentWhenTheParentResizes) {
    RectTransform& parent = Parent();
    RectTransform& child = RectTransform::Of(parent.GetNode().CreateChild("Child"));
    child.SetAnchors({1, 0}, {1, 0});
    child.SetPivot({1, 0});
    child.SetSizeDelta({20, 20});
    Frame();
    EXPECT_EQ(child.ScreenRect(), (Render::Rect{580, 380, 20, 20}));
    parent.SetSizeDelta({600, 200});
    // Read before the next frame: the screen rectangle must already follow the new width. The
    // parent now spans 100 to 700, so the child's left edge is 700 - 20 = 680.
    EXPECT_EQ(child.ScreenRect(), (Render::Rect{680, 380, 20, 20}));
    Frame();
    // The node is checked after a frame. Its pivot is on the parent's lower-right corner, (600 /
    // 2, -200 / 2).
    EXPECT_EQ(child.GetNode().LocalPosition(), (Vector3{300, -100, 0}));
}

TEST_F(RectTransformTest, TakesAMoveOfItsNodeAsAMoveOfTheAnchoredPosition) {
    RectTransform& child = RectTransform::Of(Parent().GetNode().CreateChild("Child"));
    child.SetSizeDelta({20, 20});
    child.SetAnchoredPosition({5, 5});
    Engine::Node& node = child.GetNode();
    // Moves the node behind the RectTransform's back. The difference of (10, -2) has to be added
    // to the anchored position: 5 + 10 = 15 and 5 - 2 = 3.
    node.SetLocalPosition(node.LocalPosition() + Vector3{10, -2, 0});  // as a tween would
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{15, 3}));
    Frame();
    // The same value after a frame shows that the move is counted once; taken twice it would be
    // (25, 1).
    EXPECT_EQ(child.AnchoredPosition(), (Vector2{15, 3}));
    EXPECT_EQ(node.LocalPosition(), (Vector3{15, 3, 0}));
    child.SetAnchoredPosition({0, 0});
    // No frame in between: the setter has to place the node at once.
    EXPECT_EQ(node.LocalPosition(), (Vector3{0, 0, 0}));
}

// Components added by a scene builder are created only after it returns: what the setters placed
// meanwhile must stay placed once, and a position the node had before its RectTransform came
// still counts as a move.
TEST_F(RectTransformTest, KeepsWhatASceneBuilderPlaced) {
    engine.RegisterScene("Built", [](Engine::Scene scene) {
        Engine::Node& root = scene.CreateRoot("Canvas");
        root.AddComponent<Canvas>();
        RectTransform& parent = RectTransform::Of(root.CreateChild("Parent"));
        parent.SetSizeDelta({400.0f, 200.0f});
        RectTransform& placed = RectTransform::Of(parent.GetNode().CreateChild("Placed"));
        placed.SetAnchors({0, 1}, {0, 1});
        placed.SetPivot({0, 1});
        placed.SetSizeDelta({20, 10});
        // From the parent's upper-left anchor at (-200, 100) this puts the pivot at (-170, 60).
        placed.SetAnchoredPosition({30, -40});
        Engine::Node& moved = parent.GetNode().CreateChild("Moved");
        // Set before the node has a RectTransform. Its anchors stay at the centre by default, so
        // (7, 9) must come out as the anchored position too.
        moved.SetLocalPosition({7, 9, 0});
        RectTransform::Of(moved).SetSizeDelta({10, 10});
    });
    // The task is not awaited here; the frames below carry the load forward before the scene is
    // looked up.
    Tasks::Forget(engine.LoadAdditive("Built"));
    Frame();
    Frame();
    // The builder's references are not kept, so the nodes are found again by name.
    Engine::Node* parent = engine.GetScene("Built").RootNodes().at(0)->FindChild("Parent");
    ASSERT_NE(parent, nullptr);
    RectTransform* placed = RectTransform::Find(*parent->FindChild("Placed"));
    RectTransform* moved = RectTransform::Find(*parent->FindChild("Moved"));
    ASSERT_NE(placed, nullptr);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(placed->AnchoredPosition(), (Vector2{30, -40}));
    EXPECT_EQ(placed->ScreenRect(),
              (Render::Rect{230, 240, 20, 10}));  // parent's top-left + (30, 40)
    EXPECT_EQ(moved->AnchoredPosition(), (Vector2{7, 9}));
    EXPECT_EQ(moved->GetNode().LocalPosition(), (Vector3{7, 9, 0}));
}

TEST_F(RectTransformTest, SetsTheSizeUnderStretchedAnchors) {
    RectTransform& child = RectTransform::Of(Parent().GetNode().CreateChild("Child"));
    child.SetAnchors({0.25f, 0}, {0.75f, 1});
    // The setter solves for the size delta and leaves the anchors as they are. They span 200 x 200
    // here, so a width of 300 needs a delta of 100 and a height of 50 needs -150.
    child.SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
    child.SetSizeWithCurrentAnchors(Axis::Vertical, 50);
    EXPECT_EQ(child.Size(), (Vector2{300, 50}));
    EXPECT_EQ(child.SizeDelta(), (Vector2{100, -150}));
}

TEST_F(RectTransformTest, ScalesAndRotatesAboutThePivot) {
    RectTransform& child = RectTransform::Of(Parent().GetNode().CreateChild("Child"));
    child.SetSizeDelta({100, 50});
    child.GetNode().SetLocalScale({2, 2, 1});
    // Scaling by 2 about the central pivot at screen (400, 300) reaches 100 to each side and 50 up
    // and down.
    EXPECT_EQ(child.ScreenRect(), (Render::Rect{300, 250, 200, 100}));
    child.GetNode().SetLocalScale({1, 1, 1});
    child.GetNode().SetLocalRotation(90.0f);
    const Render::Rect turned = child.ScreenRect();
    // The quarter turn swaps the sides to 50 x 100 around the same centre: x = 400 - 25 and y =
    // 300 - 50. A tolerance is used because of rounding in the rotation.
    EXPECT_NEAR(turned.x, 375.0f, 1e-4f);
    EXPECT_NEAR(turned.y, 250.0f, 1e-4f);
    EXPECT_NEAR(turned.width, 50.0f, 1e-4f);
    EXPECT_NEAR(turned.height, 100.0f, 1e-4f);
    // 40 above the centre: inside the turned half height of 50, but outside the unrotated one of
    // 25. The hit test must therefore use the rotated shape, not the size alone.
    EXPECT_TRUE(child.ContainsScreenPoint({400, 260}));
    EXPECT_FALSE(child.ContainsScreenPoint({440, 300}));  // inside the unrotated rectangle only
}

TEST_F(RectTransformTest, RefusesASecondRectTransformOnOneNode) {
    // Made before the second component is added, so that the message is caught.
    LogCapture log;
    Engine::Node& node = main.CreateRoot("Twice");
    RectTransform& first = RectTransform::Of(node);
    // The refusal is logged as an exception and does not end the test; the first component remains
    // the one that Find returns.
    node.AddComponent<RectTransform>();
    EXPECT_EQ(RectTransform::Find(node), &first);
    EXPECT_EQ(log.Messages(LogLevel::Exception),
              std::vector<std::string>{"Node \"Twice\" already has a RectTransform."});
}

TEST_F(RectTransformTest, ConvertsBetweenScreenAndLocalPoints) {
    RectTransform& child = RectTransform::Of(Parent().GetNode().CreateChild("Child"));
    child.SetSizeDelta({100, 50});
    child.SetAnchoredPosition({50, 0});
    Vector2 local;
    // Local points are measured from the pivot, which is at screen (400 + 50, 300). (460, 290) is
    // 10 to the right and 10 higher, so y comes out as +10. The result is written to the out
    // parameter, with success as the return value.
    ASSERT_TRUE(child.ScreenToLocal({460, 290}, local));
    EXPECT_EQ(local, (Vector2{10, 10}));
    EXPECT_EQ(child.LocalToScreen({10, 10}), (Vector2{460, 290}));
}

// The scale factor for a screen and a reference resolution, matching width, height or a blend.
struct ScalerCase {
    Vector2 screen;
    Vector2 reference;
    // 0 follows the width, 1 the height, and values between blend the two ratios.
    float match;
    float factor;
};

class ScalerFactor : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(ScalerFactor, MatchesWidthOrHeightOnALogScale) {
    // Used without a node or canvas, since the factor depends just on the settings and the screen
    // size passed in.
    CanvasScaler scaler;
    scaler.SetReferenceResolution(GetParam().reference);
    scaler.SetMatchWidthOrHeight(GetParam().match);
    EXPECT_FLOAT_EQ(scaler.FactorFor(GetParam().screen), GetParam().factor);
}

// The blend is made on the logarithms of the ratios. For 1080 x 960 over 540 x 960 they are 2 and
// 1, so a match of 0.5 gives 2^0.5 = 1.414, where a plain average would give 1.5. A zero size on
// either side falls back to a factor of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ScalerFactor,
    ::testing::Values(ScalerCase{{1080, 1920}, {540, 960}, 0.0f, 2.0f},
                      ScalerCase{{1080, 1920}, {540, 960}, 1.0f, 2.0f},
                      ScalerCase{{1080, 960}, {540, 960}, 0.0f, 2.0f},
                      ScalerCase{{1080, 960}, {540, 960}, 1.0f, 1.0f},
                      ScalerCase{{1080, 960}, {540, 960}, 0.5f, 1.41421356f},
                      ScalerCase{{1080, 960}, {540, 960}, 7.0f, 1.0f},   // clamped to 1
                      ScalerCase{{0, 0}, {540, 960}, 0.0f, 1.0f},        // no screen
                      ScalerCase{{1080, 1920}, {0, 960}, 0.0f, 1.0f}));  // no reference

TEST_F(RectTransformTest, SizesARootCanvasToTheScreenOverItsScaleFactor) {
    Canvas& canvas = NewCanvas("Canvas");
    CanvasScaler& scaler = canvas.GetNode().AddComponent<CanvasScaler>();
    // Half the screen in both directions, so the width and the height ratio are both 2 and the
    // match value does not matter.
    scaler.SetReferenceResolution({400, 300});
    Frame();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 2.0f);
    EXPECT_EQ(canvas.GetRectTransform().Size(), (Vector2{400, 300}));
    // Canvas points start at the centre with y upwards: (800 - 400) / 2 = 200 and (300 - 0) / 2 =
    // 150. The next line goes the other way with the opposite corner.
    EXPECT_EQ(canvas.ScreenToCanvas({800, 0}), (Vector2{200, 150}));
    EXPECT_EQ(canvas.CanvasToScreen({-200, -150}), (Vector2{0, 600}));
    RectTransform& corner = RectTransform::Of(canvas.GetNode().CreateChild("Corner"));
    corner.SetAnchors({0, 1}, {0, 1});
    corner.SetPivot({0, 1});
    corner.SetSizeDelta({10, 10});
    // 10 canvas units become 20 pixels through the scale factor.
    EXPECT_EQ(corner.ScreenRect(), (Render::Rect{0, 0, 20, 20}));
}

TEST_F(RectTransformTest, PlacesACameraCanvasOverWhatTheCameraShows) {
    Canvas& canvas = NewCanvas("Canvas");
    // The first argument is half the height of the view in world units; the half width follows
    // from the screen's aspect, 5 * 800 / 600 = 6.67. The view is centred on (10, 20).
    auto camera = std::make_shared<Camera::OrthographicCamera>(5.0f, Camera::ScreenSize{800, 600},
                                                               Vector2{10, 20});
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(camera);
    canvas.SetPlaneDistance(50);
    RectTransform& corner = RectTransform::Of(canvas.GetNode().CreateChild("Corner"));
    corner.SetAnchors({1, 1}, {1, 1});
    // With no size the rectangle is a single point on the anchor, so the pivot has no influence on
    // where it lies.
    corner.SetSizeDelta({0, 0});
    Frame();
    // The upper-right corner of the canvas is the upper-right corner of the camera's view.
    const Vector3 world = corner.GetNode().Position();
    EXPECT_NEAR(world.x, 10.0f + 5.0f * 800.0f / 600.0f, 1e-4f);
    EXPECT_NEAR(world.y, 25.0f, 1e-4f);
    // The plane distance set above becomes the world depth of the canvas.
    EXPECT_FLOAT_EQ(world.z, 50.0f);
    EXPECT_EQ(corner.ScreenRect(), (Render::Rect{800, 0, 0, 0}));
}

}  // namespace
}  // namespace Qor::Platform::UI
