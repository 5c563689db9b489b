/*
 * Checks what SpriteShape puts into the draw list: the kind of command, its place in pixels, its
 * colour and its position in the drawing order. A test sets up nodes and shapes, calls Render(),
 * and compares the recorded commands with numbers worked out from the camera's scale. Table-driven
 * cases cover geometry and tinting, and single tests cover flipping, sorting, culling, bar fills
 * and missing services. World y points up and screen y points down, so a higher node has a smaller
 * pixel y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/render/DrawCommand.h"
#include "platform/world/SpriteShape.h"
#include "tests/platform/world/WorldTestSupport.h"

namespace Qor::Platform::World {
namespace {

using Render::DrawCommand;
using Render::FilledCircle;
using Render::FilledPolygon;
using Render::FilledRect;
using Render::Rect;
using Render::TextRun;

// Compares each side with a small tolerance, since turned shapes go through sines and square roots
// and do not land on exact floats.
void ExpectRectNear(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A shape on a node, and where the camera (96 px per unit, origin at (270, 480)) puts it.
struct ShapeCase {
    // Also becomes the end of the test's name, so GoogleTest needs it to be unique within the
    // suite and free of spaces and punctuation.
    const char* name;
    ShapeKind kind;
    // In world units before scaling; the full width and height, not half of them.
    Vector2 size;
    // In world units, so 0.25 becomes 24 px at scale 1.
    float cornerRadius;
    Vector2 position;
    // In degrees: at 90 a 2 by 1 box covers 96 by 192 px.
    float rotation;
    // May be negative to mirror the shape; the sizes on screen stay positive.
    Vector2 scale;
    // The simplest command that can still describe the shape. Turned by 45 degrees or stretched
    // out of round, a box or circle can only be recorded as a polygon.
    enum { RectOut, CircleOut, PolygonOut } output;
    Rect bounds;           // of the recorded shape on screen
    float cornerOrRadius;  // the rectangle's corner radius, or the circle's radius
};

class ShapeOnScreen : public Testing::WorldTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeOnScreen, LandsOnTheExpectedPixels) {
    const ShapeCase& c = GetParam();
    Engine::Node& node = NewNode("shape");
    node.SetLocalPosition({c.position.x, c.position.y, 0});
    node.SetLocalRotation(c.rotation);
    node.SetLocalScale({c.scale.x, c.scale.y, 1});
    SpriteShape& shape = node.AddComponent<SpriteShape>(c.kind, c.size, Color::Red);
    // A capsule does not depend on this value: its case passes 0 and still expects 48 px, half of
    // its short side.
    shape.SetCornerRadius(c.cornerRadius);

    const auto& commands = Render().Commands();
    // Has to stop the test on failure, because the next line reads the first element.
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& command = commands[0];
    EXPECT_EQ(command.color, Color::Red);
    EXPECT_EQ(command.layer, WorldCamera::DefaultDrawLayer);
    ExpectRectNear(Render::Bounds(command.shape), c.bounds);
    // Bounds alone would not tell a rectangle from a polygon covering the same area, so the
    // command's type is checked as well. The null checks are ASSERTs because the lines after them
    // dereference the pointer.
    switch (c.output) {
        case ShapeCase::RectOut:
            ASSERT_NE(command.As<FilledRect>(), nullptr);
            EXPECT_NEAR(command.As<FilledRect>()->cornerRadius, c.cornerOrRadius, 1e-3f);
            break;
        case ShapeCase::CircleOut:
            ASSERT_NE(command.As<FilledCircle>(), nullptr);
            EXPECT_NEAR(command.As<FilledCircle>()->radius, c.cornerOrRadius, 1e-3f);
            break;
        case ShapeCase::PolygonOut:
            ASSERT_NE(command.As<FilledPolygon>(), nullptr);
            break;
    }
}

// Short names for the table below. The enum has no name of its own, so Case() has to take its type
// from one of these constants with decltype.
constexpr auto RectOut = ShapeCase::RectOut;
constexpr auto CircleOut = ShapeCase::CircleOut;
constexpr auto PolygonOut = ShapeCase::PolygonOut;

// Name, kind, size, corner radius; node position, rotation, scale; what is recorded, its screen
// bounds, and its corner radius or radius.
ShapeCase Case(const char* name, ShapeKind kind, Vector2 size, float corner, Vector2 position,
               float rotation, Vector2 scale, decltype(RectOut) output, Rect bounds, float radius) {
    return {name, kind, size, corner, position, rotation, scale, output, bounds, radius};
}

// Every box follows from centre and size. BoxUpAndRight has its centre at 270 + 96 = 366 and 480 -
// 192 = 288, and with 192 by 96 px it starts at (270, 240). A corner radius of 3 is cut to half
// the short side, 0.5 units or 48 px. The unit box turned by 45 degrees reaches half its diagonal,
// 0.7071 * 96 = 67.882 px, from the centre. With rounded corners the reach is (0.3536 + 0.25) * 96
// = 57.941 px.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOnScreen,
    ::testing::Values(
        Case("UnitBoxAtOrigin", ShapeKind::RoundedBox, {1, 1}, 0, {0, 0}, 0, {1, 1}, RectOut,
             {222, 432, 96, 96}, 0),
        Case("BoxUpAndRight", ShapeKind::RoundedBox, {2, 1}, 0, {1, 2}, 0, {1, 1}, RectOut,
             {270, 240, 192, 96}, 0),
        Case("RoundedCorners", ShapeKind::RoundedBox, {2, 1}, 0.25f, {0, 0}, 0, {1, 1}, RectOut,
             {174, 432, 192, 96}, 24),
        Case("CornerClampedToHalfTheShortSide", ShapeKind::RoundedBox, {2, 1}, 3, {0, 0}, 0, {1, 1},
             RectOut, {174, 432, 192, 96}, 48),
        Case("Capsule", ShapeKind::Capsule, {2, 1}, 0, {0, 0}, 0, {1, 1}, RectOut,
             {174, 432, 192, 96}, 48),
        Case("QuarterTurnedBox", ShapeKind::RoundedBox, {2, 1}, 0, {0, 0}, 90, {1, 1}, RectOut,
             {222, 384, 96, 192}, 0),
        Case("FlippedAndStretchedBox", ShapeKind::RoundedBox, {1, 1}, 0, {0, 0}, 0, {-2, 1},
             RectOut, {174, 432, 192, 96}, 0),
        Case("CircleDownLeft", ShapeKind::Circle, {1, 1}, 0, {-1, -1}, 0, {1, 1}, CircleOut,
             {126, 528, 96, 96}, 48),
        Case("FlippedCircleStaysACircle", ShapeKind::Circle, {1, 1}, 0, {0, 0}, 30, {-2, 2},
             CircleOut, {174, 384, 192, 192}, 96),
        Case("StretchedCircleIsAnOutline", ShapeKind::Circle, {1, 1}, 0, {0, 0}, 0, {2, 1},
             PolygonOut, {174, 432, 192, 96}, 0),
        Case("Ellipse", ShapeKind::Ellipse, {2, 1}, 0, {0, 0}, 0, {1, 1},
             PolygonOut, {174, 432, 192, 96}, 0),
        Case("RotatedBoxIsAnOutline", ShapeKind::RoundedBox, {1, 1}, 0, {0, 0}, 45, {1, 1},
             PolygonOut, {270 - 67.882f, 480 - 67.882f, 135.765f, 135.765f}, 0),
        // Corner centres (+-0.25, +-0.25) turned onto the axes, plus the corner radius.
        Case("RotatedRoundedBox", ShapeKind::RoundedBox, {1, 1}, 0.25f, {0, 0}, 45, {1, 1},
             PolygonOut, {270 - 57.941f, 480 - 57.941f, 115.882f, 115.882f}, 0)),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

using SpriteShapes = Testing::WorldTest;

TEST_F(SpriteShapes, FlipMirrorsAPolygonAboutItsNode) {
    Engine::Node& node = NewNode("arrow");
    SpriteShape& shape = node.AddComponent<SpriteShape>(ShapeKind::Polygon);
    // Points are relative to the node and may lie to one side of it. Here (1, 0) lands at 366 and
    // (0, 1) at 480 - 96 = 384.
    shape.SetPoints({{0, 0}, {1, 0}, {0, 1}});
    const auto facingRight = Render().Commands()[0].As<FilledPolygon>()->points;
    EXPECT_EQ(facingRight, (std::vector<Vector2>{{270, 480}, {366, 480}, {270, 384}}));

    // Only the second point has an x to mirror: 270 + 96 becomes 270 - 96 = 174. The points keep
    // their order, so the outline now runs the other way round.
    node.SetLocalScale({-1, 1, 1});
    const auto facingLeft = Render().Commands()[0].As<FilledPolygon>()->points;
    EXPECT_EQ(facingLeft, (std::vector<Vector2>{{270, 480}, {174, 480}, {270, 384}}));
}

TEST_F(SpriteShapes, GlyphIsCentredAndKeepsReadingDirectionWhenFlipped) {
    Engine::Node& node = NewNode("icon");
    node.SetLocalPosition({0, 1, 0});
    node.SetLocalScale({-1, 1, 1});
    // The height of 0.5 units sets the font size, 0.5 * 96 = 48 px. The negative x scale must not
    // reach the text, and the box stays centred on the node at 480 - 96 = 384.
    SpriteShape& shape = node.AddComponent<SpriteShape>(ShapeKind::Glyph, Vector2{0.5f, 0.5f});
    shape.SetText("!");
    const auto& commands = Render().Commands();
    ASSERT_EQ(commands.size(), 1u);
    const TextRun* text = commands[0].As<TextRun>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "!");
    EXPECT_FLOAT_EQ(text->style.fontSize, 48);
    EXPECT_EQ(text->style.horizontal, Render::HorizontalAlignment::Center);
    EXPECT_EQ(text->style.vertical, Render::VerticalAlignment::Middle);
    EXPECT_EQ(text->box.Center(), (Vector2{270, 384}));
}

TEST_F(SpriteShapes, FollowTheCameraPlace) {
    // Camera and node share the same x and y, so the box sits in the middle of the screen as if
    // both were at the origin. The camera's z of -10 plays no part in it.
    cameraNode.SetLocalPosition({1, 2, -10});
    Engine::Node& node = NewNode("box");
    node.SetLocalPosition({1, 2, 0});
    node.AddComponent<SpriteShape>(ShapeKind::RoundedBox);
    EXPECT_EQ(Render::Bounds(Render().Commands()[0].shape), (Rect{222, 432, 96, 96}));
}

TEST_F(SpriteShapes, DrawBySortingLayerThenOrderThenEnableOrder) {
    struct Made {
        const char* name;
        int layer;
        int order;
    };
    // The index of a row becomes its shape's red value in tenths, so the order of the reds tells
    // the order of drawing. The layer is compared first: "back" comes first in spite of its order
    // of 5. "middleLate" and "middleTie" are equal in both, so the one enabled first is drawn
    // first.
    const Made made[] = {{"front", 1, 0},
                         {"back", -1, 5},
                         {"middleLate", 0, 2},
                         {"middleEarly", 0, 1},
                         {"middleTie", 0, 2}};
    std::vector<SpriteShape*> shapes;
    for (const Made& m : made) {
        auto& shape = NewNode(m.name).AddComponent<SpriteShape>(ShapeKind::Circle);
        shape.SetSortingLayer(m.layer);
        shape.SetSortingOrder(m.order);
        // Reads the size before push_back, so the first shape gets 0.0 and the second 0.1.
        shape.SetColor(Color{static_cast<float>(shapes.size()) / 10.0f, 0, 0, 1});
        shapes.push_back(&shape);
    }
    // Draws anew at each call, so it shows the order after the latest change.
    const auto order = [this] {
        std::vector<float> reds;
        for (const DrawCommand& command : Render().Commands()) reds.push_back(command.color.r);
        return reds;
    };
    EXPECT_EQ(order(), (std::vector<float>{0.1f, 0.3f, 0.2f, 0.4f, 0.0f}));

    // Enabled again, a renderer goes behind the others of its layer and order.
    shapes[2]->SetEnabled(false);
    EXPECT_EQ(order(), (std::vector<float>{0.1f, 0.3f, 0.4f, 0.0f}));
    // 0.2 and 0.4 have now changed places, since enabling counts as a new arrival.
    shapes[2]->SetEnabled(true);
    EXPECT_EQ(order(), (std::vector<float>{0.1f, 0.3f, 0.4f, 0.2f, 0.0f}));

    // A changed order takes effect at the next draw.
    shapes[0]->SetSortingLayer(-2);
    EXPECT_EQ(order(), (std::vector<float>{0.0f, 0.1f, 0.3f, 0.4f, 0.2f}));
}

TEST_F(SpriteShapes, TiesByYPutLowerShapesInFront) {
    camera.SetSortTiesByY(true);
    // Each height doubles as the red value of its shape. Values outside 0 to 1 reach the command
    // unclamped, so 2 and -1 work as labels too.
    const float heights[] = {-1.0f, 2.0f, 0.5f};
    for (float y : heights) {
        Engine::Node& node = NewNode("unit");
        node.SetLocalPosition({0, y, 0});
        node.AddComponent<SpriteShape>(ShapeKind::Circle).SetColor(Color{y, 0, 0, 1});
    }
    std::vector<float> drawn;
    for (const DrawCommand& command : Render().Commands()) drawn.push_back(command.color.r);
    // All three share one layer and order, so y decides: the highest is drawn first and the lowest
    // last, on top of the others.
    EXPECT_EQ(drawn, (std::vector<float>{2.0f, 0.5f, -1.0f}));
}

TEST_F(SpriteShapes, OffScreenAndInactiveShapesAreNotDrawn) {
    Engine::Node& far = NewNode("far");
    // The circle's radius is 0.5, so its left rim is at 3.5, beyond the edge.
    far.SetLocalPosition({4, 0, 0});  // the screen reaches 2.8125 units to each side
    far.AddComponent<SpriteShape>(ShapeKind::Circle);
    Engine::Node& edge = NewNode("edge");
    // The left rim is at 3.2 - 0.5 = 2.7, just inside 2.8125. Culling therefore has to look at the
    // bounds and not at the centre.
    edge.SetLocalPosition({3.2f, 0, 0});  // its rim crosses the right edge
    edge.AddComponent<SpriteShape>(ShapeKind::Circle);
    Engine::Node& hidden = NewNode("hidden");
    hidden.AddComponent<SpriteShape>(ShapeKind::Circle);
    hidden.SetActive(false);
    Engine::Node& shrunk = NewNode("shrunk");
    shrunk.SetLocalScale({0, 0, 0});  // a defeated unit at the end of its shrink
    shrunk.AddComponent<SpriteShape>(ShapeKind::Circle);
    EXPECT_EQ(Render().Commands().size(), 1u);
    // An inactive node takes its renderer off the list, while one that is off screen or shrunk to
    // nothing stays registered and is skipped only when drawing. That leaves far, edge and shrunk.
    EXPECT_EQ(world.RendererCount(), 3u);
}

TEST_F(SpriteShapes, BackgroundFirstAndTheListLayerIsRestored) {
    camera.SetBackground(Color::Blue);
    camera.SetDrawLayer(-7);
    NewNode("shape").AddComponent<SpriteShape>();
    list.Clear();
    // A layer unlike the camera's shows whether Render() puts the list's own layer back after
    // drawing both commands on -7.
    list.SetLayer(3);
    camera.Render(list);
    ASSERT_EQ(list.Commands().size(), 2u);
    EXPECT_EQ(list.Commands()[0].color, Color::Blue);
    EXPECT_EQ(Render::Bounds(list.Commands()[0].shape), (Rect{0, 0, 540, 960}));
    EXPECT_EQ(list.Commands()[0].layer, -7);
    EXPECT_EQ(list.Commands()[1].layer, -7);
    EXPECT_EQ(list.Layer(), 3);
}

struct TintCase {
    float phase;
    Color fill;
    Color drawn;
};

class TintFill : public Testing::WorldTest, public ::testing::WithParamInterface<TintCase> {};

// Red, green and blue move from the shape's colour to the fill by the phase: green goes from 0
// towards 1 and stands at 0.5 at phase 0.5. Alpha stays the shape's own 0.5 whatever the fill's
// alpha is, and fill components above 1 are kept, as the last case shows.
TEST_P(TintFill, BlendsTheColourTowardsTheFill) {
    const TintCase& c = GetParam();
    auto& shape = NewNode("unit").AddComponent<SpriteShape>(ShapeKind::Circle, Vector2{1, 1},
                                                            Color{1, 0, 0, 0.5f});
    shape.SetFillColor(c.fill);
    shape.SetFillPhase(c.phase);
    const Color drawn = Render().Commands()[0].color;
    EXPECT_FLOAT_EQ(drawn.r, c.drawn.r);
    EXPECT_FLOAT_EQ(drawn.g, c.drawn.g);
    EXPECT_FLOAT_EQ(drawn.b, c.drawn.b);
    EXPECT_FLOAT_EQ(drawn.a, c.drawn.a);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, TintFill,
    ::testing::Values(TintCase{0, Color::White, {1, 0, 0, 0.5f}},
                      TintCase{0.5f, Color::White, {1, 0.5f, 0.5f, 0.5f}},
                      TintCase{1, Color::Green, {0, 1, 0, 0.5f}},
                      TintCase{2, Color::Green, {0, 1, 0, 0.5f}},             // clamped to 1
                      TintCase{-1, Color::Green, {1, 0, 0, 0.5f}},            // clamped to 0
                      TintCase{1, {1, 1.4f, 1, 1.4f}, {1, 1.4f, 1, 0.5f}}));  // flash + poison

TEST_F(SpriteShapes, BarFillPaintsTheLeftPartInTheFillColour) {
    auto& bar = NewNode("health").AddComponent<SpriteShape>(ShapeKind::RoundedBox, Vector2{2, 1},
                                                            Color::Black);
    // In this mode the phase is a share of the width and does not blend colours. The bar is 192 px
    // wide from 270 - 96 = 174, so a quarter of it is clipped to 48 px.
    bar.SetFillMode(FillMode::Bar);
    bar.SetFillColor(Color::Green);
    bar.SetFillPhase(0.25f);
    const Render::DrawList& drawn = Render();
    ASSERT_EQ(drawn.Commands().size(), 2u);
    EXPECT_EQ(drawn.Commands()[0].color, Color::Black);
    // The base is drawn whole and without a clip, and only the fill drawn over it is cut.
    EXPECT_EQ(drawn.ClipOf(drawn.Commands()[0]), nullptr);
    EXPECT_EQ(drawn.Commands()[1].color, Color::Green);
    ASSERT_NE(drawn.ClipOf(drawn.Commands()[1]), nullptr);
    EXPECT_EQ(*drawn.ClipOf(drawn.Commands()[1]), (Rect{174, 432, 48, 96}));
    EXPECT_TRUE(drawn.Balanced());

    // At either end one command is enough: the base alone when empty, the fill alone when full.
    bar.SetFillPhase(0);
    EXPECT_EQ(Render().Commands().size(), 1u);
    bar.SetFillPhase(1);
    ASSERT_EQ(Render().Commands().size(), 1u);
    EXPECT_EQ(Render().Commands()[0].color, Color::Green);
}

TEST_F(SpriteShapes, ARendererNeedsTheWorldServices) {
    Engine::Engine bare;
    Engine::Scene scene = bare.CreateScene("Bare");
    // Has to exist before the component is added. The failure does not come out of AddComponent as
    // an exception but as a single log line.
    LogCapture capture;
    scene.CreateRoot("shape").AddComponent<SpriteShape>();
    const auto lines = capture.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("World services are not installed on this engine."), std::string::npos)
        << lines[0];
}

}  // namespace
}  // namespace Qor::Platform::World
