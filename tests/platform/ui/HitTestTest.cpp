/*
 * Checks which element catches the pointer at a screen point and which button a tap there clicks.
 * HitTesting builds one crowded scene in SetUp() and ends with a Frame(), so that the layout is in
 * place before a point is tested. Each table row then runs twice on a fresh scene, once asking for
 * the target and once tapping, with clicks collected through the buttons' subscriptions. The
 * HitTestTest cases use small scenes of their own for the order of hits, changed sorting, hidden
 * elements and rotation.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

// Two root canvases (orders 0 and 5) and a third of order 0 made later, with a nested canvas
// that overrides sorting (order 10) and one that does not, over an 800 x 600 screen:
//
//   Low (0)   Background 0..400 x 0..600 (catches, handles nothing)
//             LowButton 50,50 100x50; OverlapLater 120,50 100x50 (a later sibling)
//             RaycastOff 50,150 100x50 (not a raycast target)
//             UnderButton 50,250 100x50 under ClickThrough 50,250 100x50 (click-through, no
//             handler); ClickThroughButton 200,250 100x50 (click-through with a handler)
//             NoRaycasts (group not blocking raycasts) > Unblocked 50,350 100x50
//             Mask 50,450 100x50 > Masked 50,450 200x50
//             Nested (override, 10) 250,50 100x50 > NestedTop; Plain (nested, no override)
//             250,150 100x50 > PlainImage
//   High (5)  HighPanel 200,0 200x200 (handles nothing)
//   Tie (0)   TieImage 0,550 100x50
struct HitCase {
    const char* name;
    Vector2 point;
    const char* caught;   // the node that catches the pointer ("" for none)
    const char* clicked;  // the button a tap there clicks ("" for none)
};

class HitTesting : public UITest, public ::testing::WithParamInterface<HitCase> {
protected:
    void SetUp() override {
        Engine::Node& low = NewCanvas("Low", 0).GetNode();
        PlaceImage(low, "Background", {0, 0, 400, 600});
        Track(PlaceButton(low, "LowButton", {50, 50, 100, 50}));
        Track(PlaceButton(low, "OverlapLater", {120, 50, 100, 50}));
        PlaceImage(low, "RaycastOff", {50, 150, 100, 50}).SetRaycastTarget(false);
        Track(PlaceButton(low, "UnderButton", {50, 250, 100, 50}));
        // Lies exactly over UnderButton and comes later, so it would catch the pointer if
        // click-through did not let it pass on.
        PlaceImage(low, "ClickThrough", {50, 250, 100, 50}).SetClickThrough(true);
        Button& through = PlaceButton(low, "ClickThroughButton", {200, 250, 100, 50});
        // The button on this node handles clicks, and that makes it catch the pointer in spite of
        // click-through.
        through.GetNode().GetComponent<Image>()->SetClickThrough(true);
        Track(through);
        // The group covers the whole screen from 0,0, so Unblocked keeps its screen coordinates.
        // The group has no image itself and takes its button out of hit testing, which leaves the
        // point to Background.
        Engine::Node& noRaycasts = Place(low, "NoRaycasts", {0, 0, 800, 600}).GetNode();
        noRaycasts.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
        Track(PlaceButton(noRaycasts, "Unblocked", {50, 350, 100, 50}));
        Engine::Node& mask = Place(low, "Mask", {50, 450, 100, 50}).GetNode();
        mask.AddComponent<RectMask>();
        // Twice as wide as its mask: the part from x 150 to 250 is inside the button but outside
        // the mask, and must not catch.
        Track(PlaceButton(mask, "Masked", {0, 0, 200, 50}));
        Engine::Node& nested = Place(low, "Nested", {250, 50, 100, 50}).GetNode();
        Canvas& nestedCanvas = nested.AddComponent<Canvas>();
        nestedCanvas.SetOverrideSorting(true);
        // Above the 5 of High, so NestedTop wins although HighPanel covers the same spot and its
        // parent canvas is only at 0.
        nestedCanvas.SetSortingOrder(10);
        Track(PlaceButton(nested, "NestedTop", {0, 0, 100, 50}));
        Engine::Node& plain = Place(low, "Plain", {250, 150, 100, 50}).GetNode();
        plain.AddComponent<Canvas>().SetSortingOrder(99);  // does not count without override
        PlaceImage(plain, "PlainImage", {0, 0, 100, 50});

        Engine::Node& high = NewCanvas("High", 5).GetNode();
        PlaceImage(high, "HighPanel", {200, 0, 200, 200});

        Engine::Node& tie = NewCanvas("Tie", 0).GetNode();
        // Overlaps Background, which is in a canvas of the same order, so only the later creation
        // of Tie can decide between them.
        PlaceImage(tie, "TieImage", {0, 550, 100, 50});
        Frame();
    }

    void Track(Button& button) {
        // The name is taken when subscribing, so the handler needs only the fixture and not the
        // button.
        subscriptions.push_back(button.OnClick().Subscribe(
            [this, name = button.GetNode().Name()](const Rx::Unit&) { clicks.push_back(name); }));
    }

    std::vector<std::string> clicks;
    // Declared after clicks and therefore destroyed before it, the list that the handlers write
    // to.
    std::vector<Rx::Disposable> subscriptions;
};

TEST_P(HitTesting, CatchesByOrderThenHierarchy) {
    EXPECT_EQ(TargetName(GetParam().point), GetParam().caught);
}

// Comparing the whole list also catches a second click or a click on another button. Being over
// the UI is separate from clicking: on Background nothing is clicked, yet the pointer counts as
// over the UI.
TEST_P(HitTesting, ATapClicksTheButtonThatCaughtIt) {
    Tap(GetParam().point);
    const std::string expected = GetParam().clicked;
    EXPECT_EQ(clicks,
              expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{expected});
    // Wrapped in a string so that the text is compared and not the address of the literal.
    EXPECT_EQ(ui.GetInput().IsPointerOverUI(), std::string(GetParam().caught) != "");
}

// Edges are half open: LowButton covers y from 50 up to but not including 100, so 50,50 belongs to
// it and 60,100 falls to Background. At 130,60 both LowButton (x 50..150) and OverlapLater
// (120..220) match, and the later sibling wins.
INSTANTIATE_TEST_SUITE_P(
    Table, HitTesting,
    ::testing::Values(
        HitCase{"Button", {60, 60}, "LowButton", "LowButton"},
        HitCase{"UpperLeftEdgeBelongs", {50, 50}, "LowButton", "LowButton"},
        HitCase{"LowerEdgeDoesNot", {60, 100}, "Background", ""},
        HitCase{"LaterSiblingOnTop", {130, 60}, "OverlapLater", "OverlapLater"},
        HitCase{"HigherOrderOnTop", {210, 60}, "HighPanel", ""},
        HitCase{"NestedOverrideAboveHigh", {300, 60}, "NestedTop", "NestedTop"},
        HitCase{"NestedWithoutOverrideStaysLow", {300, 175}, "HighPanel", ""},
        HitCase{"RaycastOffIsPassedOver", {60, 160}, "Background", ""},
        HitCase{"ClickThroughWithoutHandler", {60, 260}, "UnderButton", "UnderButton"},
        HitCase{"ClickThroughWithHandler", {210, 260}, "ClickThroughButton", "ClickThroughButton"},
        HitCase{"GroupNotBlockingRaycasts", {60, 360}, "Background", ""},
        HitCase{"InsideMask", {120, 470}, "Masked", "Masked"},
        HitCase{"OutsideMask", {200, 470}, "Background", ""},
        HitCase{"EqualOrderLaterCanvasOnTop", {50, 570}, "TieImage", ""},
        HitCase{"Nothing", {600, 300}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

class HitTestTest : public UITest {};

// The reverse of the drawing order: C from the higher canvas first, then B before A, since B is
// the later sibling.
TEST_F(HitTestTest, ListsEveryHitTopmostFirst) {
    Engine::Node& low = NewCanvas("Low", 0).GetNode();
    PlaceImage(low, "A", {0, 0, 100, 100});
    PlaceImage(low, "B", {0, 0, 100, 100});
    Engine::Node& high = NewCanvas("High", 1).GetNode();
    PlaceImage(high, "C", {0, 0, 100, 100});
    Frame();
    std::vector<std::string> names;
    for (const auto& hit : ui.RaycastAll({10, 10})) names.push_back(hit.node->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(HitTestTest, FollowsSortingOrderChangesAtTheNextPass) {
    Canvas& first = NewCanvas("First", 3);
    PlaceImage(first.GetNode(), "FirstImage", {0, 0, 100, 100});
    Canvas& second = NewCanvas("Second", 2);
    PlaceImage(second.GetNode(), "SecondImage", {0, 0, 100, 100});
    Frame();
    EXPECT_EQ(TargetName({10, 10}), "FirstImage");
    second.SetSortingOrder(4);  // how a pop-up background is put under the top pop-up
    // A layout pass alone is enough to apply the new order, 4 over 3, without another full frame.
    ui.UpdateLayout();
    EXPECT_EQ(TargetName({10, 10}), "SecondImage");
}

// All three images cover the same area and the two switched off come later, so either would win
// over Under if it still counted.
TEST_F(HitTestTest, IgnoresInactiveAndDisabledElements) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    PlaceImage(canvas, "Under", {0, 0, 100, 100});
    Image& disabled = PlaceImage(canvas, "Disabled", {0, 0, 100, 100});
    Image& hidden = PlaceImage(canvas, "Hidden", {0, 0, 100, 100});
    disabled.SetEnabled(false);
    hidden.GetNode().SetActive(false);
    Frame();
    EXPECT_EQ(TargetName({10, 10}), "Under");
}

// Unrotated, the bar covers x 100..300 and y 190..210. Turned by 90 degrees about its centre it
// covers x 190..210 and y 100..300, so 200,290 is now inside and 290,200, which the unrotated box
// would contain, is outside.
TEST_F(HitTestTest, HitsRotatedElementsByTheirOwnShape) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Image& image = PlaceImage(canvas, "Turned", {0, 0, 200, 20});
    RectTransform& rect = image.GetRectTransform();
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition({200, -200});  // centred on screen point (200, 200)
    image.GetNode().SetLocalRotation(90.0f);
    Frame();
    EXPECT_EQ(TargetName({200, 290}), "Turned");
    EXPECT_EQ(TargetName({290, 200}), "");
}

}  // namespace
}  // namespace Qor::Platform::UI
