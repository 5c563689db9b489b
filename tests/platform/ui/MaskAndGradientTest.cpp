/*
 * Builds small canvases, runs frames and reads back the draw commands that the recording backend
 * kept, to pin how masks, stencil materials, gradients and a text input's caret come out. The
 * graphics within a canvas differ in colour, and the tests find a command by that colour. A
 * command names its mask and its gradient by a number, -1 for none, which MaskOf and GradientOf
 * resolve against the same frame. Lookups read the last frame, so a frame has to run between a
 * change and its check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <variant>

#include "platform/render/RecordedFrame.h"
#include "platform/ui/Label.h"
#include "platform/ui/Mask.h"
#include "platform/ui/Material.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UIGradient.h"
#include "tests/platform/ui/UITestSupport.h"

namespace Qor::Platform::UI {
namespace {

using Testing::UITest;

class MaskAndGradient : public UITest {
protected:
    const Render::RecordedFrame& Drawn() { return backend->LastFrame(); }
    // Gives the first filled rectangle of that colour, or null when none was drawn, so a test can
    // also prove that something is absent. A second graphic of the same colour would never be
    // found.
    const Render::DrawCommand* FilledOf(const Color& color) {
        for (const auto* command : Drawn().All<Render::FilledRect>())
            if (command->color == color) return command;
        return nullptr;
    }
};

TEST_F(MaskAndGradient, AMaskKeepsItsChildrenInsideItsImagesRoundedShape) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Image& frame = PlaceImage(canvas, "Frame", {10, 20, 200, 40}, Color::Gray);
    frame.SetCornerRadius(12);
    // The mask takes its shape from the Image on its own node, so the corner radius set above has
    // to turn up in the recorded mask shape below.
    frame.GetNode().AddComponent<Mask>();
    PlaceImage(frame.GetNode(), "Fill", {0, 0, 120, 40}, Color::Red);
    // A sibling added after the masked subtree, to show that the mask ends with the frame's
    // children.
    PlaceImage(canvas, "After", {0, 0, 5, 5}, Color::Blue);
    Frame();

    const Render::DrawCommand* own = FilledOf(Color::Gray);
    const Render::DrawCommand* fill = FilledOf(Color::Red);
    const Render::DrawCommand* after = FilledOf(Color::Blue);
    ASSERT_TRUE(own && fill && after);
    EXPECT_EQ(own->mask, -1);  // the mask's own graphic is not masked by it
    EXPECT_EQ(after->mask, -1);
    const Render::DrawMask* mask = Drawn().MaskOf(*fill);
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->shapes.size(), 1u);
    const auto* shape = std::get_if<Render::FilledRect>(&mask->shapes[0]);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->rect, (Render::Rect{10, 20, 200, 40}));
    EXPECT_EQ(shape->cornerRadius, 12.0f);
    EXPECT_EQ(fill->maskTest, Render::MaskTest::Inside);
}

TEST_F(MaskAndGradient, HidingTheMaskGraphicStillMasks) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Image& frame = PlaceImage(canvas, "Frame", {0, 0, 50, 50}, Color::Gray);
    // Hiding the graphic drops its draw command, not the clipping: the child must still carry a
    // mask number.
    frame.GetNode().AddComponent<Mask>().SetShowMaskGraphic(false);
    PlaceImage(frame.GetNode(), "Fill", {0, 0, 10, 10}, Color::Red);
    Frame();
    EXPECT_EQ(FilledOf(Color::Gray), nullptr);
    ASSERT_NE(FilledOf(Color::Red), nullptr);
    EXPECT_NE(FilledOf(Color::Red)->mask, -1);
}

TEST_F(MaskAndGradient, AMaterialThatTestsNotEqualIsDrawnOutsideTheMask) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Image& frame = PlaceImage(canvas, "Frame", {0, 0, 50, 50}, Color::Gray);
    frame.GetNode().AddComponent<Mask>();
    // Larger than the 50 x 50 mask, so part of it reaches beyond the shape it is tested against.
    Image& cut = PlaceImage(frame.GetNode(), "Cut", {0, 0, 80, 80}, Color::Red);
    auto outside = std::make_shared<Material>("Outside");
    // The material's stencil comparison decides the side: NotEqual turns this graphic to Outside,
    // while its sibling without a material of its own stays Inside.
    outside->SetInt(Material::StencilComparison, static_cast<int>(CompareFunction::NotEqual));
    cut.SetMaterial(outside);
    PlaceImage(frame.GetNode(), "Plain", {0, 0, 10, 10}, Color::Green);
    Frame();
    EXPECT_EQ(FilledOf(Color::Red)->maskTest, Render::MaskTest::Outside);
    EXPECT_EQ(FilledOf(Color::Green)->maskTest, Render::MaskTest::Inside);
    // Null takes the custom material off again, and the getter then gives the default material,
    // not null.
    cut.SetMaterial(nullptr);
    EXPECT_EQ(cut.GetMaterial(), Material::Default());
}

TEST_F(MaskAndGradient, AGradientRunsDownItsOwnGraphicsOnly) {
    Engine::Node& canvas = NewCanvas("Canvas").GetNode();
    Image& button = PlaceImage(canvas, "Button", {100, 200, 80, 40}, Color::White);
    auto& gradient = button.GetNode().AddComponent<UIGradient>();
    gradient.SetColor1(Color::Yellow);
    gradient.SetColor2(Color::Red);
    PlaceImage(button.GetNode(), "Icon", {0, 0, 10, 10}, Color::Blue);
    Frame();
    const Render::LinearGradient* shade = Drawn().GradientOf(*FilledOf(Color::White));
    ASSERT_NE(shade, nullptr);
    // The line runs down the middle of the 80 x 40 button: x is 100 + 80 / 2 = 140, y goes from
    // 200 to 200 + 40 = 240, and Color1 lies at the start.
    EXPECT_EQ(*shade, (Render::LinearGradient{{140, 200}, {140, 240}, Color::Yellow, Color::Red}));
    EXPECT_EQ(FilledOf(Color::Blue)->gradient, -1);

    gradient.SetDirection(UIGradient::Direction::Horizontal);
    Frame();
    // Looked up again because the earlier pointer came from the previous frame. Horizontally, y
    // stays at 200 + 40 / 2 = 220 and x goes from 100 to 180.
    shade = Drawn().GradientOf(*FilledOf(Color::White));
    EXPECT_EQ(shade->start, (Vector2{100, 220}));
    EXPECT_EQ(shade->end, (Vector2{180, 220}));
}

// An input whose green label fills its 200 x 40 box. The caret is drawn in the label's colour and
// the text is not a filled rectangle, so a green filled rectangle means the caret.
class TextCaretTest : public UITest {
protected:
    TextCaretTest() {
        Engine::Node& canvas = NewCanvas("Canvas").GetNode();
        input = &PlaceButton<TextInput>(canvas, "Input", {100, 100, 200, 40});
        label = &Place(input->GetNode(), "Text", {0, 0, 200, 40}).GetNode().AddComponent<Label>();
        label->SetFontSize(20);
        label->SetColor(Color::Green);
        input->SetTextLabel(label);
    }
    // The caret's bar as drawn this frame, or null.
    const Render::DrawCommand* Caret() {
        for (const auto* command : backend->LastFrame().All<Render::FilledRect>())
            if (command->color == Color::Green) return command;
        return nullptr;
    }

    TextInput* input = nullptr;
    Label* label = nullptr;
};

TEST_F(TextCaretTest, IsDrawnOnlyWhileTheInputIsFocusedAndBlinks) {
    input->SetText("abc");
    Frame();
    EXPECT_EQ(Caret(), nullptr);  // not focused
    // The caret component is on the label's node before any focus; just its drawing waits for the
    // focus.
    ASSERT_NE(label->GetNode().GetComponent<TextCaret>(), nullptr);
    Tap({150, 120});
    ASSERT_TRUE(input->IsFocused());
    ASSERT_NE(Caret(), nullptr);
    // Copied by value, because more frames are drawn before the last check compares against it.
    const Render::Rect bar = Caret()->As<Render::FilledRect>()->rect;
    // Left-aligned in the label's box, after the three letters, one line high.
    const Render::IFontMetrics& metrics = ui.FontMetrics();
    EXPECT_FLOAT_EQ(bar.x + bar.width * 0.5f,
                    100.0f + metrics.MeasureWidth("abc", 20, Render::FontWeight::Regular));
    EXPECT_FLOAT_EQ(bar.y, 100.0f);
    EXPECT_FLOAT_EQ(bar.height, metrics.LineHeight(20, Render::FontWeight::Regular));

    // Hidden for the second half of each blink cycle, shown again after a move.
    const int halfCycle = static_cast<int>(TextCaret::BlinkSeconds / Dt) + 1;
    for (int i = 0; i < halfCycle; ++i) Frame();
    EXPECT_EQ(Caret(), nullptr);
    Platform::Input::InputState left;
    left.keysPressed.push_back(Platform::Input::Key::Left);
    // Left takes the caret from behind the c to before it and restarts the blink, so it shows at
    // once and further left.
    Frame(left);
    ASSERT_NE(Caret(), nullptr);
    EXPECT_LT(Caret()->As<Render::FilledRect>()->rect.x, bar.x);
}

TEST_F(TextCaretTest, FollowsTheLabelsAlignment) {
    label->SetAlignment(Render::HorizontalAlignment::Center, Render::VerticalAlignment::Middle);
    Tap({150, 120});
    // With no text the bar sits in the middle of the label's box: 100 + 200 / 2 = 200 across and
    // 100 + 40 / 2 = 120 down.
    const Render::Rect bar = Caret()->As<Render::FilledRect>()->rect;  // empty text: the middle
    EXPECT_FLOAT_EQ(bar.x + bar.width * 0.5f, 200.0f);
    EXPECT_FLOAT_EQ(bar.y + bar.height * 0.5f, 120.0f);
}

}  // namespace
}  // namespace Qor::Platform::UI
