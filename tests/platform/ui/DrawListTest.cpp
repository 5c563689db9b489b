/*
 * Checks what the UI records for drawing: the commands, their order, clips, group alphas, fills
 * and text. Most tests build a small canvas tree with the support helpers, call Frame() to have it
 * laid out and recorded, then read the commands back from the backend's last frame. Tests that
 * look a command up by colour give each image a colour of its own. Expected rectangles are in
 * screen units with y growing downwards, while anchored positions have y growing upwards. The fill
 * table runs the same small scene once per row.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/render/RecordedFrame.h"
#include "platform/render/RichText.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectMask.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

class DrawListTest : public UITest {
protected:
    // Reads the frame the backend received last, so a test calls Frame() first and reads again
    // after a change.
    const Render::RecordedFrame& Drawn() { return backend->LastFrame(); }

    // The draw command of the filled rectangle of `color`, or null.
    const Render::DrawCommand* FilledOf(const Color& color) {
        // The first match in drawing order wins, so two images of one colour in a test would hide
        // the later one. Group alpha does not disturb the search: it is kept beside the colour in
        // the command, not multiplied into it.
        for (const auto* command : Drawn().All<Render::FilledRect>())
            if (command->color == color) return command;
        return nullptr;
    }
};

// Two frames are rendered but one command is expected, which shows that the list is rebuilt for
// each frame and does not grow from one to the next.
TEST_F(DrawListTest, HandsEveryFrameToTheBackend) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    PlaceImage(canvas, "Panel", {10, 20, 30, 40}, Color::Red);
    Frame();
    Frame();
    EXPECT_EQ(backend->FramesRendered(), 2);
    // ASSERT rather than EXPECT: the next line indexes the list, so the test has to stop here if
    // it is empty.
    ASSERT_EQ(Drawn().Commands().size(), 1u);
    const Render::DrawCommand& command = Drawn().Commands()[0];
    EXPECT_EQ(command.layer, UISystem::DrawLayer);
    EXPECT_EQ(command.As<Render::FilledRect>()->rect, (Render::Rect{10, 20, 30, 40}));
    // -1 stands for a command without a clip, as no mask lies above the panel.
    EXPECT_EQ(command.clip, -1);
    EXPECT_EQ(ui.FrameDrawList().Commands().size(), 1u);
}

// Canvases are drawn from the lowest order to the highest: Bottom (-1), Top (5), then Nested (9).
// Within a canvas a parent comes before its children, and a child before the parent's next
// sibling, hence Green, Blue, Yellow.
TEST_F(DrawListTest, DrawsCanvasesBySortingOrderAndElementsInHierarchyOrder) {
    Engine::Node& top = NewCanvas("Top", 5).GetNode();
    PlaceImage(top, "TopImage", {0, 0, 10, 10}, Color::Red);
    Engine::Node& bottom = NewCanvas("Bottom", -1).GetNode();
    Engine::Node& parent = PlaceImage(bottom, "Parent", {0, 0, 10, 10}, Color::Green).GetNode();
    PlaceImage(parent, "Child", {0, 0, 5, 5}, Color::Blue);
    PlaceImage(bottom, "Sibling", {0, 0, 5, 5}, Color::Yellow);
    Engine::Node& nested = Place(parent, "Nested", {0, 0, 5, 5}).GetNode();
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    // With the override the nested canvas leaves its parent's place in the order. Cyan is
    // therefore drawn last, after Top, although its node sits below Parent and before Sibling.
    nestedCanvas.SetOverrideSorting(true);
    nestedCanvas.SetSortingOrder(9);
    PlaceImage(nested, "NestedImage", {0, 0, 5, 5}, Color::Cyan);
    // An inactive node must leave no command at all, so Magenta is absent from the expected list.
    PlaceImage(bottom, "Hidden", {0, 0, 5, 5}, Color::Magenta).GetNode().SetActive(false);
    Frame();
    std::vector<Color> colors;
    for (const auto& command : Drawn().Commands()) colors.push_back(command.color);
    EXPECT_EQ(colors, (std::vector<Color>{Color::Green, Color::Blue, Color::Yellow, Color::Red,
                                          Color::Cyan}));
}

// A mask changes a command's clip and not its rectangle, so Wide keeps its full 300 x 300. Nested
// masks intersect: Outer spans 50..150 on both axes and Inner 75..275, which leaves 75..150, a
// clip of 75 x 75 at 75,75.
TEST_F(DrawListTest, ClipsMaskedElementsToTheMask) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Engine::Node& outer = Place(canvas, "Outer", {50, 50, 100, 100}).GetNode();
    outer.AddComponent<RectMask>();
    PlaceImage(outer, "Wide", {0, 0, 300, 300}, Color::Red);
    Engine::Node& inner = Place(outer, "Inner", {25, 25, 200, 200}).GetNode();
    inner.AddComponent<RectMask>();
    PlaceImage(inner, "Deep", {0, 0, 10, 10}, Color::Green);
    Engine::Node& nested = Place(inner, "Nested", {0, 0, 10, 10}).GetNode();
    // Overriding the sorting order takes the nested canvas out of the drawing sequence but not out
    // of the masks above it: Blue gets the same clip as Green.
    nested.AddComponent<Canvas>().SetOverrideSorting(true);
    PlaceImage(nested, "NestedImage", {0, 0, 10, 10}, Color::Blue);
    PlaceImage(canvas, "Free", {0, 0, 10, 10}, Color::Yellow);
    Frame();
    const auto* wide = FilledOf(Color::Red);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->As<Render::FilledRect>()->rect, (Render::Rect{50, 50, 300, 300}));
    EXPECT_EQ(*Drawn().ClipOf(*wide), (Render::Rect{50, 50, 100, 100}));
    EXPECT_EQ(*Drawn().ClipOf(*FilledOf(Color::Green)), (Render::Rect{75, 75, 75, 75}));
    EXPECT_EQ(*Drawn().ClipOf(*FilledOf(Color::Blue)), (Render::Rect{75, 75, 75, 75}));
    // Free is a sibling of the mask and not a descendant, so its command has no clip and ClipOf
    // gives null.
    EXPECT_EQ(Drawn().ClipOf(*FilledOf(Color::Yellow)), nullptr);
}

// Each command carries the product of the alphas of the groups on its node and above: Red 0.5,
// Green 0.5 * 0.5 = 0.25, and Blue, which has no group, 1.
TEST_F(DrawListTest, FadesGroupsByMultiplication) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Engine::Node& outer = PlaceImage(canvas, "Outer", {0, 0, 100, 100}, Color::Red).GetNode();
    outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    Engine::Node& inner = PlaceImage(outer, "Inner", {0, 0, 50, 50}, Color::Green).GetNode();
    inner.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    PlaceImage(canvas, "Plain", {0, 0, 10, 10}, Color::Blue);
    Frame();
    EXPECT_FLOAT_EQ(FilledOf(Color::Red)->groupAlpha, 0.5f);
    EXPECT_FLOAT_EQ(FilledOf(Color::Green)->groupAlpha, 0.25f);
    EXPECT_FLOAT_EQ(FilledOf(Color::Blue)->groupAlpha, 1.0f);
    // The group alpha reaches the colour only through EffectiveColor(), where the opaque green
    // comes out with alpha 0.25.
    EXPECT_FLOAT_EQ(FilledOf(Color::Green)->EffectiveColor().a, 0.25f);
}

// Layout units are doubled on the way to the screen: the box 10,20 100x30 becomes 20,40 200x60 and
// font size 20 becomes 40. The search goes by the text without tags, while the recorded run keeps
// the tags for later parsing.
TEST_F(DrawListTest, RecordsLabelsWithTheirTagsAtTheScreenScale) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    canvas.AddComponent<CanvasScaler>().SetReferenceResolution({400, 300});  // scale 2
    Label& label = Place(canvas, "Amount", {10, 20, 100, 30}).GetNode().AddComponent<Label>();
    label.SetText("<color=#FF0000>Gold</color> <mspace=0.5em>12</mspace>");
    label.SetFontSize(20);
    label.SetColor(Color::White);
    label.SetAlignment(Render::HorizontalAlignment::Center, Render::VerticalAlignment::Middle);
    Frame();
    const Render::DrawCommand* command = Drawn().FindText("Gold 12");
    ASSERT_NE(command, nullptr);
    const Render::TextRun& run = *command->As<Render::TextRun>();
    EXPECT_EQ(run.text, "<color=#FF0000>Gold</color> <mspace=0.5em>12</mspace>");
    EXPECT_EQ(run.box, (Render::Rect{20, 40, 200, 60}));
    EXPECT_EQ(run.style.fontSize, 40);
    EXPECT_EQ(run.style.horizontal, Render::HorizontalAlignment::Center);
    EXPECT_EQ(command->color, Color::White);
    const auto runs = Render::ParseRichText(run.text, command->color);
    // The three runs are the red "Gold", the space between the tags and the monospaced "12".
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].color, (Color{1, 0, 0, 1}));
    // An em is the scaled font size, so 0.5em gives 0.5 * 40 = 20.
    EXPECT_EQ(runs[2].MonospaceAdvance(run.style.fontSize), 20);
    EXPECT_EQ(label.PlainText(), "Gold 12");
}

// What an image records by fill: the shape and where it lies (a 100 x 40 image at 0,0).
struct FillCase {
    const char* name;
    FillMethod method;
    // Values outside 0..1 are allowed: the table expects 3 to fill the whole image and NaN to fill
    // nothing.
    float amount;
    // The meaning depends on the method. In the table, horizontal uses 0 for left and 1 for right,
    // vertical 0 for bottom and 1 for top, and radial 1 for right and 2 for top.
    int origin;
    Render::Rect rect;  // the filled rectangle; empty when nothing or a polygon is drawn
    // Zero means that no polygon may be recorded.
    std::size_t polygonPoints;
};

class ImageFill : public DrawListTest, public ::testing::WithParamInterface<FillCase> {};

// Both kinds of shape are checked in every case, so a fill recorded as the wrong kind, or as both,
// fails too.
TEST_P(ImageFill, DrawsThePartOfTheImage) {
    const FillCase& c = GetParam();
    Image& image = PlaceImage(NewCanvas("Canvas").GetNode(), "Bar", {0, 0, 100, 40});
    image.SetFillMethod(c.method);
    image.SetFillAmount(c.amount);
    image.SetFillOrigin(c.origin);
    Frame();
    const auto rects = Drawn().All<Render::FilledRect>();
    const auto polygons = Drawn().All<Render::FilledPolygon>();
    if (c.rect.IsEmpty()) {
        EXPECT_TRUE(rects.empty());
    } else {
        ASSERT_EQ(rects.size(), 1u);
        EXPECT_EQ(rects[0]->As<Render::FilledRect>()->rect, c.rect);
    }
    if (c.polygonPoints == 0) {
        EXPECT_TRUE(polygons.empty());
    } else {
        ASSERT_EQ(polygons.size(), 1u);
        EXPECT_EQ(polygons[0]->As<Render::FilledPolygon>()->points.size(), c.polygonPoints);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ImageFill,
    ::testing::Values(FillCase{"Whole", FillMethod::None, 0.3f, 0, {0, 0, 100, 40}, 0},
                      FillCase{"FromTheLeft", FillMethod::Horizontal, 0.25f, 0, {0, 0, 25, 40}, 0},
                      FillCase{
                          "FromTheRight", FillMethod::Horizontal, 0.25f, 1, {75, 0, 25, 40}, 0},
                      FillCase{"FromTheBottom", FillMethod::Vertical, 0.5f, 0, {0, 20, 100, 20}, 0},
                      FillCase{"FromTheTop", FillMethod::Vertical, 0.25f, 1, {0, 0, 100, 10}, 0},
                      FillCase{"Empty", FillMethod::Horizontal, 0.0f, 0, {}, 0},
                      FillCase{"NotANumber",
                               FillMethod::Horizontal,
                               std::numeric_limits<float>::quiet_NaN(),
                               0,
                               {},
                               0},
                      FillCase{"OverFull", FillMethod::Vertical, 3.0f, 0, {0, 0, 100, 40}, 0},
                      // Half a turn clockwise from the top: centre, top, two right corners, bottom.
                      FillCase{"RadialHalf", FillMethod::Radial360, 0.5f, 2, {}, 5},
                      // A quarter turn from the right: centre, right, one corner, bottom.
                      FillCase{"RadialQuarter", FillMethod::Radial360, 0.25f, 1, {}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// A sprite is not cut like a plain fill. Destination and source stay whole, so the picture is not
// squeezed, and the clip limits it to the filled half, 50 of 100 units.
TEST_F(DrawListTest, CutsAFilledSpriteWithAClip) {
    Image& image = PlaceImage(NewCanvas("Canvas").GetNode(), "Icon", {0, 0, 100, 40});
    image.SetSprite({Render::TextureId{7}, {0, 0, 64, 32}, {64, 64}});
    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillAmount(0.5f);
    Frame();
    const auto sprites = Drawn().All<Render::Sprite>();
    ASSERT_EQ(sprites.size(), 1u);
    const Render::Sprite& sprite = *sprites[0]->As<Render::Sprite>();
    EXPECT_EQ(sprite.destination, (Render::Rect{0, 0, 100, 40}));
    EXPECT_EQ(sprite.source, (Render::Rect{0, 0, 64, 32}));
    EXPECT_EQ(*Drawn().ClipOf(*sprites[0]), (Render::Rect{0, 0, 50, 40}));
}

// A square sprite in a 100 x 40 box is limited by the height, so it becomes 40 x 40. The spare 60
// units of width are split evenly, which puts it at x 30.
TEST_F(DrawListTest, FitsASpriteInsideWithItsProportions) {
    Image& image = PlaceImage(NewCanvas("Canvas").GetNode(), "Icon", {0, 0, 100, 40});
    image.SetSprite({Render::TextureId{7}, {}, {20, 20}});
    image.SetPreserveAspect(true);
    image.GetRectTransform().SetPivot({0.5f, 0.5f});
    // With the pivot in the middle, this position keeps the box at 0,0 100x40. The y is negative
    // because anchored positions count upwards.
    image.GetRectTransform().SetAnchoredPosition({50, -20});
    Frame();
    EXPECT_EQ(Drawn().All<Render::Sprite>()[0]->As<Render::Sprite>()->destination,
              (Render::Rect{30, 0, 40, 40}));
}

// A rectangle command holds only position and size and cannot express a turn, so the turned
// corners have to go out as a polygon.
TEST_F(DrawListTest, DrawsARotatedImageAsAPolygon) {
    Image& image = PlaceImage(NewCanvas("Canvas").GetNode(), "Arrow", {0, 0, 100, 40});
    image.GetNode().SetLocalRotation(30.0f);
    Frame();
    EXPECT_TRUE(Drawn().All<Render::FilledRect>().empty());
    ASSERT_EQ(Drawn().All<Render::FilledPolygon>().size(), 1u);
}

TEST_F(DrawListTest, LeavesOutDisabledGraphicsAndNodesOutsideCanvases) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    PlaceImage(canvas, "Off", {0, 0, 10, 10}, Color::Red).SetEnabled(false);
    Engine::Node& loose = main.CreateRoot("Loose");
    PlaceImage(loose, "NoCanvas", {0, 0, 10, 10}, Color::Green);
    canvas.CreateChild("Plain").CreateChild("Orphan");  // no RectTransform between
    Frame();
    EXPECT_TRUE(Drawn().Commands().empty());
}

// No Frame() is called here: Record() fills the caller's own list by itself, and must leave it
// balanced.
TEST_F(DrawListTest, RecordsIntoAGivenListOnRequest) {
    PlaceImage(NewCanvas("Canvas").GetNode(), "Panel", {0, 0, 10, 10});
    Render::DrawList list;
    ui.Record(list);
    EXPECT_EQ(list.Commands().size(), 1u);
    EXPECT_TRUE(list.Balanced());
}

}  // namespace
}  // namespace Qor::Platform::UI
