/*
 * Tests layout, image, line, text and swipe widgets on the same hand-stepped engine, mostly by
 * comparing screen rectangles, recorded draw calls and label texts with worked-out values. Most
 * tests build a small scene, run a Frame so that layout, drawing or animation happens, and then
 * read the result; the mesh tests call the line builder directly. The swipe tests send taps and
 * drags through the screen and watch the shared index, the buttons and the animation state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/Animations/LegacyAnimation.h"
#include "common/UI/CenterAlignedGridLayout.h"
#include "common/UI/FollowUiRect.h"
#include "common/UI/InverseMaskableImage.h"
#include "common/UI/SwipeableContentView.h"
#include "common/UI/TextTrailingDotsAnimator.h"
#include "common/UI/UiLineGraphic.h"
#include "platform/render/RecordedFrame.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/world/WorldServices.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::UI {
namespace {

using Platform::Vector2;
using Platform::UI::Testing::UITest;

class CenterAlignedGrid : public UITest {
protected:
    // A 400 x 300 grid of 100 x 50 cells, 10 apart, under a centred alignment, with `count`
    // children; their screen rectangles after a layout pass.
    std::vector<Platform::Render::Rect> Cells(int count, bool verticalAxis = false) {
        Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        Platform::Engine::Node& node = Place(canvas, "Grid", {0, 0, 400, 300}).GetNode();
        auto& grid = node.AddComponent<CenterAlignedGridLayout>();
        grid.SetCellSize({100, 50});
        grid.SetSpacing({10, 10});
        grid.SetChildAlignment(Platform::UI::ChildAlignment::MiddleCenter);
        // Three is a column count for the horizontal layout and a row count for the vertical one,
        // so the incomplete last line is a row in the first case and a column in the second.
        grid.SetConstraint(verticalAxis
                               ? Platform::UI::GridLayoutGroup::Constraint::FixedRowCount
                               : Platform::UI::GridLayoutGroup::Constraint::FixedColumnCount);
        grid.SetConstraintCount(3);
        if (verticalAxis) grid.SetStartAxis(Platform::UI::GridLayoutGroup::StartAxis::Vertical);
        std::vector<Platform::UI::RectTransform*> children;
        // The children start at 10 x 10 in the corner, so any other place or size in the results
        // comes from the grid.
        for (int i = 0; i < count; ++i)
            children.push_back(&Place(node, "Cell " + std::to_string(i), {0, 0, 10, 10}));
        // The layout pass runs within the frame; the rectangles are read only after it.
        Frame();
        std::vector<Platform::Render::Rect> rects;
        for (auto* child : children) rects.push_back(child->ScreenRect());
        return rects;
    }
};

TEST_F(CenterAlignedGrid, SevenInThreeColumnsCentreTheLastCellOnItsOwn) {
    const auto cells = Cells(7);
    // The block of three columns is 320 wide: (400 - 320) / 2 = 40 from the left; three rows of
    // 50 with 10 between are 170 high: (300 - 170) / 2 = 65 from the top.
    EXPECT_EQ(cells[0], (Platform::Render::Rect{40, 65, 100, 50}));
    // Columns are 100 + 10 = 110 apart and rows 50 + 10 = 60: the third column starts at 40 + 2 x
    // 110 = 260 and the second row at 65 + 60 = 125.
    EXPECT_EQ(cells[2], (Platform::Render::Rect{260, 65, 100, 50}));
    EXPECT_EQ(cells[5], (Platform::Render::Rect{260, 125, 100, 50}));
    // The seventh alone: a one-cell block, (400 - 100) / 2 = 150, on the third row.
    EXPECT_EQ(cells[6], (Platform::Render::Rect{150, 185, 100, 50}));
}

// Six cells fill both rows, so there is no remainder to centre and the second row keeps the
// columns of the first, at 40, 150 and 260. Its top is 95 + 60 = 155.
TEST_F(CenterAlignedGrid, FullRowsAreNotTreatedApart) {
    const auto cells = Cells(6);  // two rows, 110 high: 95 from the top
    EXPECT_EQ(cells[0], (Platform::Render::Rect{40, 95, 100, 50}));
    EXPECT_EQ(cells[4], (Platform::Render::Rect{150, 155, 100, 50}));
    EXPECT_EQ(cells[5], (Platform::Render::Rect{260, 155, 100, 50}));
}

TEST_F(CenterAlignedGrid, AlongAVerticalAxisTheLastColumnIsCentredDownwards) {
    // Three rows and two columns (210 wide: 95 from the left): a full column and one cell,
    // centred on its own from top to bottom.
    const auto cells = Cells(4, true);
    // Cells run downwards, so the first three fill the left column from 65 to 185. The fourth
    // starts the next column at 95 + 110 = 205, centred alone at (300 - 50) / 2 = 125.
    EXPECT_EQ(cells[0], (Platform::Render::Rect{95, 65, 100, 50}));
    EXPECT_EQ(cells[2], (Platform::Render::Rect{95, 185, 100, 50}));
    EXPECT_EQ(cells[3], (Platform::Render::Rect{205, 125, 100, 50}));
}

// The direction is normalised when set, so (3, 0) picks the right side just as (1, 0) would and
// its length adds no distance. Across that direction the two rectangles share their centre.
TEST_F(UITest, AFollowingRectSitsFlushAgainstItsTargetsSide) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::UI::RectTransform& target = Place(canvas, "Target", {100, 100, 200, 80});
    target.SetPivot({0.5f, 0.5f});
    Platform::UI::RectTransform& badge = Place(canvas, "Badge", {0, 0, 40, 20});
    badge.SetPivot({0.5f, 0.5f});
    auto& follow = badge.GetNode().AddComponent<FollowUiRect>();
    follow.SetTarget(&target);
    follow.SetDirection({3, 0});
    Frame();
    Frame();
    EXPECT_EQ(follow.Direction(), (Vector2{1, 0}));
    const Platform::Render::Rect placed = badge.ScreenRect();
    // Read once and used again below, which holds because only the badge moves.
    const Platform::Render::Rect against = target.ScreenRect();
    EXPECT_FLOAT_EQ(placed.x, against.Right());  // flush against the right edge
    EXPECT_FLOAT_EQ(placed.y + placed.height * 0.5f, against.y + against.height * 0.5f);
    follow.SetDirection({0, -1});  // below it (local y grows upwards)
    // Applies the new direction at once; without this call the badge would be measured before a
    // frame had moved it.
    follow.Follow();
    EXPECT_FLOAT_EQ(badge.ScreenRect().y, against.Bottom());
    // Too short to normalise: it must become zero and not be blown up to a full (0, 1).
    follow.SetDirection({0, 0.000001f});
    follow.Follow();
    EXPECT_EQ(follow.Direction(), (Vector2{0, 0}));
}

TEST_F(UITest, AnInverseMaskableImageIsDrawnOutsideTheMaskWithOneMaterialPerBase) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::UI::Image& window = PlaceImage(canvas, "Window", {100, 100, 100, 100});
    // The window still masks but is not drawn itself, so the shade is the only filled rectangle in
    // the frame.
    window.GetNode().AddComponent<Platform::UI::Mask>().SetShowMaskGraphic(false);
    // Placed at -100, -100 inside a window at 100, 100, the shade starts at the screen's corner
    // and surrounds the window on all sides.
    auto& shade = Place(window.GetNode(), "Shade", {-100, -100, 800, 600})
                      .GetNode()
                      .AddComponent<InverseMaskableImage>();
    shade.SetColor(Platform::Color::Black.WithAlpha(0.6f));
    Frame();
    const auto drawn = backend->LastFrame().All<Platform::Render::FilledRect>();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->maskTest, Platform::Render::MaskTest::Outside);

    const auto& first = shade.GetMaterialForRendering();
    EXPECT_EQ(first->GetInt(Platform::UI::Material::StencilComparison), 6);
    EXPECT_EQ(first->Name(), "Default UI Material");
    EXPECT_EQ(&shade.GetMaterialForRendering(), &first);  // the same copy every time
    // Holds the pointer itself, because `first` is only a reference to what the image returned and
    // the material is about to change.
    const auto kept = first;
    Frame();
    EXPECT_EQ(shade.GetMaterialForRendering(), kept);
    // The copy must carry over the base's own properties and add the stencil comparison, while the
    // base stays without it. Otherwise ordinary images drawn with the same base would be changed
    // too.
    auto other = std::make_shared<Platform::UI::Material>("Glow");
    other->SetInt("_Glow", 2);
    shade.SetMaterial(other);
    const auto second = shade.GetMaterialForRendering();
    EXPECT_NE(second, kept);
    EXPECT_EQ(second->GetInt("_Glow"), 2);
    EXPECT_EQ(second->GetInt(Platform::UI::Material::StencilComparison), 6);
    EXPECT_FALSE(other->HasProperty(Platform::UI::Material::StencilComparison));

    // Images drawn with one material share one copy of it.
    auto& another = Place(window.GetNode(), "Other Shade", {0, 0, 10, 10})
                        .GetNode()
                        .AddComponent<InverseMaskableImage>();
    // The shade has moved on to another material by now, yet its earlier copy is found again:
    // copies are kept per base material and not per image.
    EXPECT_EQ(another.GetMaterialForRendering(), kept);
    another.SetMaterial(other);
    EXPECT_EQ(another.GetMaterialForRendering(), second);
    EXPECT_EQ(InverseMaskableImage::InverseMaterialOf(other), second);
}

// Each segment has five vertices, four corners and its end point, so two segments give 10. They
// need two triangles each, and the joint adds two more: 6 x 3 = 18 indices.
TEST(UiLineGraphic, ThreePointsMakeTenVerticesAndSixTrianglesJoiningTheSegments) {
    UiLineGraphic::Mesh mesh;
    UiLineGraphic::BuildMesh({{0, 0}, {20, 0}, {50, 0}}, 10.0f, {}, Platform::Color::Red, mesh);
    ASSERT_EQ(mesh.vertices.size(), 10u);
    ASSERT_EQ(mesh.indices.size(), 18u);
    const auto at = [&mesh](int i) { return mesh.vertices[static_cast<std::size_t>(i)].position; };
    // A thickness of 10 puts the corners 5 to either side of the line.
    EXPECT_NEAR(at(0).x, 0.0f, 1e-5f);
    EXPECT_NEAR(at(0).y, -5.0f, 1e-5f);
    EXPECT_NEAR(at(1).y, 5.0f, 1e-5f);
    EXPECT_NEAR(at(2).x, 20.0f, 1e-5f);
    EXPECT_NEAR(at(2).y, -5.0f, 1e-5f);
    EXPECT_NEAR(at(3).y, 5.0f, 1e-5f);
    EXPECT_EQ(at(4), (Vector2{20, 0}));
    EXPECT_FLOAT_EQ(mesh.vertices[3].uv.y, 2.0f);  // 20 / 10
    // Vertex 8 is the same far corner of the second segment (5 + 3), and the texture coordinate
    // starts again there: 30 / 10 = 3, not 50 / 10.
    EXPECT_FLOAT_EQ(mesh.vertices[8].uv.y, 3.0f);
    // The first six indices are the first segment's quad and the next six the second's. The last
    // two triangles meet at vertex 4, the shared point, and close the gap on either side of the
    // joint.
    EXPECT_EQ(mesh.indices,
              (std::vector<int>{0, 1, 3, 3, 2, 0, 5, 6, 8, 8, 7, 5, 5, 4, 2, 6, 4, 3}));
    EXPECT_EQ(mesh.vertices[7].color, Platform::Color::Red);
}

// A single point has no segment, so neither vertices nor indices are made.
TEST(UiLineGraphic, FewerThanTwoPointsDrawNothing) {
    UiLineGraphic::Mesh mesh;
    UiLineGraphic::BuildMesh({{5, 5}}, 10.0f, {}, Platform::Color::White, mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
}

TEST_F(UITest, ALineGraphicIsDrawnAsTrianglesCentredOnItsElement) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    auto& rect = Place(canvas, "Chart", {100, 100, 200, 100});
    // With the pivot in the bottom left corner, local coordinates start at that corner and grow
    // upwards, while the screen's y grows downwards.
    rect.SetPivot({0, 0});
    rect.SetAnchoredPosition({100, -200});
    auto& line = rect.GetNode().AddComponent<UiLineGraphic>();
    line.SetPoints({{0, 0}, {100, 50}, {200, 0}});
    line.SetThickness(4);
    Frame();
    const auto drawn = backend->LastFrame().All<Platform::Render::Triangles>();
    ASSERT_EQ(drawn.size(), 1u);
    const auto& triangles = *drawn[0]->As<Platform::Render::Triangles>();
    EXPECT_EQ(triangles.vertices.size(), 10u);
    // Every point moved by minus half the size: the middle one, (100, 50), to (0, 0) locally,
    // which is the pivot at the element's bottom left corner (100, 200 on the screen).
    const Vector2 end = triangles.vertices[4];
    EXPECT_FLOAT_EQ(end.x, 100.0f);
    EXPECT_FLOAT_EQ(end.y, 200.0f);
    // Without centring the middle point keeps its (100, 50): 100 + 100 = 200 across and 200 - 50 =
    // 150 on the screen. Another frame is needed to record the new triangles.
    line.SetCenter(false);
    Frame();
    const Vector2 moved = backend->LastFrame()
                              .All<Platform::Render::Triangles>()[0]
                              ->As<Platform::Render::Triangles>()
                              ->vertices[4];
    EXPECT_FLOAT_EQ(moved.x, 200.0f);
    EXPECT_FLOAT_EQ(moved.y, 150.0f);
}

// No dots, one, two and three last 0.5 s each, which makes the cycle of 2 s. The loop covers two
// cycles, 240 frames, and two frames more to catch the ninth text.
TEST_F(UITest, TrailingDotsCycleEveryTwoSecondsAtHalfASecond) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::Engine::Node& node = Place(canvas, "Loading", {0, 0, 200, 30}).GetNode();
    auto& label = node.AddComponent<Platform::UI::Label>();
    label.SetText("Loading");
    auto& view = node.AddComponent<TextView>();
    auto& dots = node.AddComponent<TextTrailingDotsAnimator>();
    dots.textView = Platform::Engine::WeakRef<TextView>(view);
    dots.intervalTimeSeconds = 0.5f;
    std::vector<std::string> seen;
    for (int frame = 0; frame < 4 * 60 + 2; ++frame) {
        Frame();
        // Keeps a text only when it differs from the last one, so the list shows the order of
        // changes and not 242 entries.
        if (seen.empty() || seen.back() != label.Text()) seen.push_back(label.Text());
    }
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading...", "Loading",
                                        "Loading.", "Loading..", "Loading...", "Loading"}));
}

// With a slot in the format the dots go into it, and with none yet the slot is simply empty. An
// interval of 0.25 s is 15 frames, so the checks after 1, 17 and 32 frames fall just inside the
// first, second and third interval.
TEST_F(UITest, TrailingDotsFillTheFormatsSlotWhenThereIsOne) {
    Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Platform::Engine::Node& node = Place(canvas, "Loading", {0, 0, 200, 30}).GetNode();
    auto& label = node.AddComponent<Platform::UI::Label>();
    auto& view = node.AddComponent<TextView>();
    view.SetFormatFromSceneData("Connecting{0}");
    auto& dots = node.AddComponent<TextTrailingDotsAnimator>();
    dots.textView = Platform::Engine::WeakRef<TextView>(view);
    dots.intervalTimeSeconds = 0.25f;
    dots.trailingDots = 2;
    Frame();
    EXPECT_EQ(label.Text(), "Connecting");
    for (int i = 0; i < 16; ++i) Frame();
    EXPECT_EQ(label.Text(), "Connecting.");
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_EQ(label.Text(), "Connecting..");
}

// A swipe view over the whole 800-wide screen, with an index from 0 to 2, buttons and a clip
// that moves the view's node by 100 per second of the clip.
class SwipeTest : public UITest {
protected:
    SwipeTest() {
        Platform::World::WorldServices::Install(engine);
        Platform::Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        Platform::Engine::Node& node = PlaceImage(canvas, "Pages", {0, 0, 800, 500}).GetNode();
        node.SetActive(false);  // set up before it is enabled, as a scene's builder does
        previous = &PlaceButton(canvas, "Previous", {0, 520, 80, 40});
        next = &PlaceButton(canvas, "Next", {700, 520, 80, 40});
        auto clip = std::make_shared<Platform::Animation::AnimationClip>("swipe");
        // The scale equals the clip's time in seconds, from 0 to 2, so a test can read the clip's
        // position from the node's scale.
        clip->SetCurve("localScale.x", Platform::Animation::AnimationCurve::Linear(0, 0, 2, 2));
        node.AddComponent<Animations::LegacyAnimation>();
        view = &node.AddComponent<SwipeableContentView>();
        view->previousButton = Platform::Engine::WeakRef<Platform::UI::Button>(*previous);
        view->nextButton = Platform::Engine::WeakRef<Platform::UI::Button>(*next);
        view->swipeAnimationClip = clip;
        // The index belongs to the fixture and is shared with the view: a swipe or a tap changes
        // it, and the tests read the result here. It is connected before the node is activated.
        view->SetUp(index, 0, 2);
        node.SetActive(true);
        Frame();
    }
    // A drag of `fraction` of the screen width to the left over `frames` frames, released.
    void Swipe(float fraction, int frames) {
        // Positive fractions move left: 0.4 of 800 is 320, so the drag ends at x = 280. The last
        // step of the loop already reaches that point, and the release adds no further movement.
        const float from = 600.0f;
        const float to = from - fraction * 800.0f;
        Press({from, 250});
        for (int i = 1; i <= frames; ++i)
            MoveTo({from + (to - from) * static_cast<float>(i) / static_cast<float>(frames), 250},
                   true);
        Release({to, 250});
    }
    // Half a second for the view to finish its move or return to rest after the input.
    void Settle() {
        for (int i = 0; i < 30; ++i) Frame();
    }

    Platform::Rx::ReactiveProperty<int> index{0};
    Platform::UI::Button* previous = nullptr;
    Platform::UI::Button* next = nullptr;
    SwipeableContentView* view = nullptr;
};

// The first item has nothing before it and the last nothing after it, so one button is hidden at
// either end and both show in the middle. The tap at (740, 540) hits the centre of the next
// button.
TEST_F(SwipeTest, TheButtonsShowWhereThereIsAnotherItem) {
    EXPECT_FALSE(previous->GetNode().ActiveSelf());
    EXPECT_TRUE(next->GetNode().ActiveSelf());
    Tap({740, 540});
    Settle();
    EXPECT_EQ(index.Value(), 1);
    EXPECT_TRUE(previous->GetNode().ActiveSelf());
    Tap({740, 540});
    Settle();
    EXPECT_EQ(index.Value(), 2);
    EXPECT_FALSE(next->GetNode().ActiveSelf());
    EXPECT_FLOAT_EQ(view->GetNode().LocalScale().x, 2.0f);  // the clip at 2 s: state +1
}

struct SwipeCase {
    const char* name;
    float fraction;  // of the screen width, to the left
    int frames;      // how long the drag lasts (60 a second)
    int indexChange;
    // 1 after moving to the next item, -1 after the previous one, 0 when the view has returned to
    // rest.
    float endState;
};

class SwipeThresholds : public SwipeTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeThresholds, EndWhereTheOffsetAndTheDragsLengthSay) {
    index.Set(1);  // room on both sides
    // The index was changed from outside, not by a swipe, so the buttons are brought up to date by
    // hand.
    view->UpdateButtons();
    Swipe(GetParam().fraction, GetParam().frames);
    Settle();
    EXPECT_EQ(index.Value(), 1 + GetParam().indexChange);
    EXPECT_FLOAT_EQ(view->CurrentAnimationState(), GetParam().endState);
}

// SlowTwenty and FastTwenty have the same offset, 0.25, and differ only in duration, 0.5 s against
// 0.1 s: this pair shows that the time alone selects the threshold of 0.3 or 0.05.
INSTANTIATE_TEST_SUITE_P(
    Drags, SwipeThresholds,
    ::testing::Values(
        // 40 % quickly: d = 1.25 x 0.4 = 0.5, past 0.05; the index moves at the halfway point.
        SwipeCase{"FastForty", 0.4f, 6, 1, 1.0f},
        // 20 % slowly (half a second): d = 0.25, under 0.3: back to rest.
        SwipeCase{"SlowTwenty", 0.2f, 30, 0, 0.0f},
        // 20 % quickly: 0.25 is past the quick threshold: the next item.
        SwipeCase{"FastTwenty", 0.2f, 6, 1, 1.0f},
        // 3 % quickly: 0.0375, under even the quick threshold.
        SwipeCase{"FastThree", 0.03f, 6, 0, 0.0f},
        // 40 % to the right, slowly: -0.5 past -0.3: the previous item.
        SwipeCase{"SlowFortyBack", -0.4f, 30, -1, -1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// The same quick drag of 40 % that moves on from item 1 is refused here, because 3 is out of
// range. The state is at rest and the index unchanged.
TEST_F(SwipeTest, AtTheLastItemALeftwardDragDoesNotMoveTheView) {
    index.Set(2);
    view->UpdateButtons();
    Swipe(0.4f, 6);
    Settle();
    EXPECT_EQ(index.Value(), 2);
    EXPECT_FLOAT_EQ(view->CurrentAnimationState(), 0.0f);
}

}  // namespace
}  // namespace Qor::UI
