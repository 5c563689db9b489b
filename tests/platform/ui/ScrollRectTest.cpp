/*
 * Drives a vertical scroll view with simulated drags, flicks, taps and wheel input, and checks
 * where its content ends up. Dragging up the screen raises the content's anchored y, and the
 * normalized position runs the other way, from 1 at the top to 0 at the bottom. Each movement type
 * treats the edges differently, so the tests that depend on one select it before the input. The
 * fixture counts button clicks and records reported positions on the side.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

// A 200 x 200 vertical scroll view at the screen's upper-left corner over content 600 high,
// anchored at its top: the content's anchored y runs from 0 (top shown) to 400 (bottom shown).
class ScrollRectTest : public UITest {
protected:
    void SetUp() override {
        Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        Image& view = PlaceImage(canvas, "Scroll", {0, 0, 200, 200});
        view.GetNode().AddComponent<RectMask>();
        scroll = &view.GetNode().AddComponent<ScrollRect>();
        content = &RectTransform::Of(view.GetNode().CreateChild("Content"));
        // Stretched across the view's width and pinned to its top edge; with the pivot also at the
        // top, anchored y is the scrolled distance, up to 600 - 200 = 400.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 600});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        // Off by default here, so the content does not coast after a release and exact positions
        // can be compared.
        scroll->SetInertia(false);
        button = &PlaceButton(content->GetNode(), "Entry", {0, 0, 200, 50});
        // The subscriptions are kept in members so that they last for the whole test.
        clicked = button->OnClick().Subscribe([this](const Rx::Unit&) { ++clicks; });
        changed = scroll->OnValueChanged().Subscribe(
            [this](const Vector2& position) { positions.push_back(position.y); });
        Frame();
    }

    // Presses at `from`, moves to `to` in `steps` frames while held; released when asked.
    void Drag(Vector2 from, Vector2 to, int steps = 4, bool release = true) {
        Press(from);
        for (int step = 1; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            MoveTo(from + (to - from) * t, true);
        }
        if (release) Release(to);
    }
    float Y() const { return content->AnchoredPosition().y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<float> positions;
    Rx::Disposable clicked;
    Rx::Disposable changed;
};

TEST_F(ScrollRectTest, ClampsADragAtTheContentsEdges) {
    scroll->SetMovementType(MovementType::Clamped);
    // The pointer travels 1000 up, far more than the 400 there is to scroll; the second drag
    // overshoots the top in the same way.
    Drag({100, 150}, {100, -850});
    EXPECT_EQ(Y(), 400);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0);
    Drag({100, 50}, {100, 1050});
    EXPECT_EQ(Y(), 0);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 1);
}

// A drag 1000 units up, beyond the bottom edge, by movement type: where the content is while
// held (it follows the pointer from the press) and where it settles one second after the
// release.
struct OverDragCase {
    const char* name;
    MovementType movement;
    // A range, because the elastic pull gives way by less than the pointer moves: past the edge at
    // 400 but short of 1000. The other two types have one exact value.
    float heldMin, heldMax;
    float settled;
};

class OverDrag : public ScrollRectTest, public ::testing::WithParamInterface<OverDragCase> {};

TEST_P(OverDrag, FollowsTheMovementType) {
    const OverDragCase& c = GetParam();
    scroll->SetMovementType(c.movement);
    Drag({100, 150}, {100, -850}, 4, false);
    EXPECT_GE(Y(), c.heldMin);
    EXPECT_LE(Y(), c.heldMax);
    Release({100, -850});
    for (int frame = 0; frame < 60; ++frame) Frame();
    EXPECT_NEAR(Y(), c.settled, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OverDrag,
    ::testing::Values(OverDragCase{"Clamped", MovementType::Clamped, 400, 400, 400},
                      OverDragCase{"Elastic", MovementType::Elastic, 401, 999, 400},
                      OverDragCase{"Unrestricted", MovementType::Unrestricted, 1000, 1000, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollRectTest, SetsAndReadsTheNormalizedPosition) {
    scroll->SetVerticalNormalizedPosition(0.25f);
    // A quarter up from the bottom is 400 * (1 - 0.25) = 300 from the top.
    EXPECT_EQ(Y(), 300);
    EXPECT_EQ(scroll->VerticalNormalizedPosition(), 0.25f);
    // Exactly one entry: the fixture's first frame reported nothing, and setting the position
    // reports once.
    EXPECT_EQ(positions, std::vector<float>{0.25f});
}

TEST_F(ScrollRectTest, KeepsShortContentAtItsPivotEdge) {
    // Shorter than the 200 high view, so there is nothing to scroll and neither direction may move
    // it.
    content->SetSizeDelta({0, 100});
    scroll->SetMovementType(MovementType::Clamped);
    Drag({100, 150}, {100, 50});
    EXPECT_EQ(Y(), 0);
    Drag({100, 50}, {100, 150});
    EXPECT_EQ(Y(), 0);
}

TEST_F(ScrollRectTest, CoastsAfterAFlickWithInertia) {
    scroll->SetMovementType(MovementType::Clamped);
    scroll->SetInertia(true);
    Drag({100, 190}, {100, 90}, 4);
    // Taken right after the release, to tell the coasting apart from the drag itself.
    const float released = Y();
    EXPECT_GT(scroll->Velocity().y, 0.0f);
    Frame();
    const float coasting = Y();
    EXPECT_GT(coasting, released);
    // Long enough for the speed to die out completely; it must reach exactly zero, with the
    // content still within its range.
    for (int frame = 0; frame < 600; ++frame) Frame();
    EXPECT_EQ(scroll->Velocity().y, 0.0f);
    EXPECT_GT(Y(), coasting);
    EXPECT_LE(Y(), 400);
}

TEST_F(ScrollRectTest, ADragOverAButtonDoesNotClickIt) {
    Drag({100, 20}, {100, 120});
    EXPECT_EQ(clicks, 0);
    for (int frame = 0; frame < 60; ++frame) Frame();  // the elastic edge springs back
    // By now the entry is back at the top, where it covers y 0 to 50, so the tap hits it and shows
    // that it still takes clicks.
    Tap({100, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollRectTest, ScrollsWithTheWheel) {
    scroll->SetMovementType(MovementType::Clamped);
    Platform::Input::InputState state;
    // The pointer has to be over the view for the wheel to reach it.
    state.pointerPosition = {100, 100};
    state.scroll = {0, -2};  // towards the user: the content moves up
    Frame(state);
    // Two wheel units move 80, so the default is 40 per unit.
    EXPECT_EQ(Y(), 80);
    // 30 units the other way would be 1200, far beyond the top, so the position stops at 0.
    state.scroll = {0, 30};
    Frame(state);
    EXPECT_EQ(Y(), 0);
}

}  // namespace
}  // namespace Qor::Platform::UI
