/*
 * Checks that state pushed on a draw list ends up in the commands it records. The tests push
 * clips, alphas, transforms, masks or gradients, record shapes, then read the commands back and
 * look up their clip, mask and gradient through the list. Recorded shapes are expected in output
 * units, with the pushed transforms already applied. Pushes and pops have to pair up: Balanced
 * reports it, and a pop with nothing to match throws. Further tests cover the values a list works
 * with: gradient positions, shape bounds and rectangle containment.
 */
#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Render {
namespace {

// The three rectangles are identical, so what differs between the commands comes from the clip in
// force when each was recorded.
TEST(DrawList, NestedClipsIntersect) {
    DrawList list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 40, 100, 100});
    list.FillRect({0, 0, 10, 10}, Color::Red);
    list.PopClip();
    list.FillRect({0, 0, 10, 10}, Color::Red);
    list.PopClip();
    list.FillRect({0, 0, 10, 10}, Color::Red);

    const auto& commands = list.Commands();
    ASSERT_EQ(commands.size(), 3u);
    ASSERT_NE(list.ClipOf(commands[0]), nullptr);
    // The clips span 0 to 100 and 50 to 150 across, 0 to 100 and 40 to 140 down. They share 50 to
    // 100 and 40 to 100, which is 50 wide and 60 high.
    EXPECT_EQ(*list.ClipOf(commands[0]), (Rect{50, 40, 50, 60}));
    EXPECT_EQ(*list.ClipOf(commands[1]), (Rect{0, 0, 100, 100}));
    // With no clip pushed the lookup gives null, which callers must tell apart from an empty clip.
    EXPECT_EQ(list.ClipOf(commands[2]), nullptr);
    EXPECT_TRUE(list.Balanced());
}

// The clips cover 0 to 10 and 20 to 30 on both axes and share nothing. The intersection has to
// come out empty, not as a rectangle of negative size that could pass for an area.
TEST(DrawList, DisjointClipsLeaveAnEmptyClip) {
    DrawList list;
    list.PushClip({0, 0, 10, 10});
    list.PushClip({20, 20, 10, 10});
    EXPECT_TRUE(list.CurrentClip().IsEmpty());
}

// Nested alphas multiply: 0.5 * 0.5 = 0.25 for the first command. One pop leaves 0.5, and the
// pushed 3 counts as 1, so the second command gets 0.5.
TEST(DrawList, GroupAlphasMultiplyAndClamp) {
    DrawList list;
    list.PushAlpha(0.5f);
    list.PushAlpha(0.5f);
    list.FillRect({}, Color::White);
    list.PopAlpha();
    list.PushAlpha(3.0f);  // clamped to 1
    list.FillRect({}, Color::White.WithAlpha(0.5f));
    // NaN counts as 0. Left as it is, it would spread through every product made with it.
    list.PushAlpha(std::numeric_limits<float>::quiet_NaN());
    list.FillRect({}, Color::White);

    const auto& c = list.Commands();
    EXPECT_FLOAT_EQ(c[0].groupAlpha, 0.25f);
    EXPECT_FLOAT_EQ(c[1].groupAlpha, 0.5f);
    // The group alpha and the colour's own alpha stay separate in the command and are multiplied
    // here: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(c[1].EffectiveColor().a, 0.25f);
    EXPECT_FLOAT_EQ(c[2].groupAlpha, 0.0f);
}

// A point goes through the inner transform first, then the outer. The centre (1, 1) moves by 5 to
// (6, 6), doubles to (12, 12) and moves by (10, 20) to (22, 32). Lengths take the scale alone, so
// radius 3 becomes 6 and font size 12 becomes 24.
TEST(DrawList, TransformsApplyToPositionsLengthsClipsAndFontSizes) {
    DrawList list;
    list.PushTransform({2.0f, {10, 20}});
    list.PushTransform({1.0f, {5, 5}});  // applied inside the outer one
    list.PushClip({0, 0, 10, 10});
    list.FillCircle({1, 1}, 3, Color::Red);
    list.DrawText("a", {0, 0, 50, 10}, TextStyle{.fontSize = 12}, Color::White);

    const auto* circle = list.Commands()[0].As<FilledCircle>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->center, (Vector2{22, 32}));
    EXPECT_FLOAT_EQ(circle->radius, 6);
    // The corner (0, 0) goes to (5, 5), then to (20, 30), and the size doubles from 10 to 20.
    EXPECT_EQ(list.CurrentClip(), (Rect{20, 30, 20, 20}));
    const auto* text = list.Commands()[1].As<TextRun>();
    ASSERT_NE(text, nullptr);
    EXPECT_FLOAT_EQ(text->style.fontSize, 24);
    EXPECT_EQ(text->box, (Rect{20, 30, 100, 20}));
}

// DrawOrder gives command indices, sorted by layer: -5 holds command 1, 0 holds 3, and 10 holds 0
// and 2. Commands of one layer keep their recording order, so later shapes cover earlier ones.
TEST(DrawList, DrawOrderIsByLayerThenRecording) {
    DrawList list;
    list.SetLayer(10);
    list.FillRect({0, 0, 1, 1}, Color::Red);  // 0
    list.SetLayer(-5);
    list.FillRect({1, 0, 1, 1}, Color::Red);  // 1
    list.SetLayer(10);
    list.FillRect({2, 0, 1, 1}, Color::Red);  // 2
    list.SetLayer(0);
    list.FillRect({3, 0, 1, 1}, Color::Red);  // 3
    EXPECT_EQ(list.DrawOrder(), (std::vector<std::size_t>{1, 3, 0, 2}));
}

// Each kind of state is popped on its own and names itself in the message. All five calls use one
// list, so a refused pop must leave it usable for the next.
TEST(DrawList, PopWithoutPushIsAnError) {
    DrawList list;
    EXPECT_THROW_MESSAGE(list.PopClip(), InvalidOperationException,
                         "PopClip called without a matching PushClip.");
    EXPECT_THROW_MESSAGE(list.PopAlpha(), InvalidOperationException,
                         "PopAlpha called without a matching PushAlpha.");
    EXPECT_THROW_MESSAGE(list.PopTransform(), InvalidOperationException,
                         "PopTransform called without a matching PushTransform.");
    EXPECT_THROW_MESSAGE(list.PopMask(), InvalidOperationException,
                         "PopMask called without a matching PushMask.");
    EXPECT_THROW_MESSAGE(list.PopGradient(), InvalidOperationException,
                         "PopGradient called without a matching PushGradient.");
}

TEST(DrawList, MasksNestAndEachCommandKeepsItsMaskAndTest) {
    DrawList list;
    list.PushTransform({2.0f, {10, 0}});
    list.PushMask(FilledRect{{0, 0, 10, 10}, 2});
    list.FillRect({0, 0, 1, 1}, Color::Red);  // 0: inside the first mask
    list.PushMask(FilledCircle{{5, 5}, 3});
    list.SetMaskTest(MaskTest::Outside);
    list.FillRect({0, 0, 1, 1}, Color::Red);  // 1: outside both together
    EXPECT_FALSE(list.Balanced());
    list.PopMask();
    // The test is set by hand after the pop, so command 2 does not rely on what PopMask does to
    // it.
    list.SetMaskTest(MaskTest::Inside);
    list.FillRect({0, 0, 1, 1}, Color::Red);  // 2: the first mask again
    list.PopMask();
    list.PopTransform();
    list.FillRect({0, 0, 1, 1}, Color::Red);  // 3: none
    EXPECT_TRUE(list.Balanced());

    const auto& commands = list.Commands();
    // Three commands are masked but two masks are stored: popping back to the first mask reuses
    // entry 0 instead of adding a copy.
    ASSERT_EQ(list.Masks().size(), 2u);
    EXPECT_EQ(commands[0].mask, 0);
    EXPECT_EQ(commands[1].mask, 1);
    EXPECT_EQ(commands[1].maskTest, MaskTest::Outside);
    EXPECT_EQ(commands[2].mask, 0);
    EXPECT_EQ(commands[2].maskTest, MaskTest::Inside);
    EXPECT_EQ(list.MaskOf(commands[3]), nullptr);
    // The shapes in output units, outermost first.
    const DrawMask& inner = *list.MaskOf(commands[1]);
    // A nested mask carries the outer shapes as well as its own, so one index in a command is
    // enough to find them all.
    ASSERT_EQ(inner.shapes.size(), 2u);
    const auto* rect = std::get_if<FilledRect>(&inner.shapes[0]);
    ASSERT_NE(rect, nullptr);
    // Scale 2 and offset (10, 0) turn the 10 by 10 square into a 20 by 20 one at (10, 0), and the
    // corner radius from 2 into 4. The circle's centre (5, 5) goes to (20, 10).
    EXPECT_EQ(rect->rect, (Rect{10, 0, 20, 20}));
    EXPECT_EQ(rect->cornerRadius, 4.0f);
    const auto* circle = std::get_if<FilledCircle>(&inner.shapes[1]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->center, (Vector2{20, 10}));
    EXPECT_EQ(circle->radius, 6.0f);
}

TEST(DrawList, OnlyFilledShapesMask) {
    DrawList list;
    EXPECT_THROW_MESSAGE(list.PushMask(Line{{0, 0}, {1, 1}, 1}), ArgumentException,
                         "Only filled rectangles, circles, polygons and triangles can mask.");
    // The refused shape must not stay behind as an open mask.
    EXPECT_TRUE(list.Balanced());
    // Triangles are accepted; a throw here would fail the test.
    list.PushMask(Triangles{{{0, 0}, {1, 0}, {0, 1}}, {0, 1, 2}});
    list.PopMask();
}

// The end points are transformed when the gradient is pushed: with scale 2 and offset (1, 1), (0,
// 0) becomes (1, 1) and (0, 10) becomes (1, 21). An inner gradient replaces the outer one rather
// than blending with it, and popping it brings the outer one back.
TEST(DrawList, AGradientIsPlacedByTheTransformAndAnInnerOneWins) {
    DrawList list;
    list.PushTransform({2.0f, {1, 1}});
    list.PushGradient({{0, 0}, {0, 10}, Color::Red, Color::Blue});
    list.FillRect({0, 0, 1, 1}, Color::White);
    list.PushGradient({{0, 0}, {10, 0}, Color::Green, Color::Black});
    list.FillRect({0, 0, 1, 1}, Color::White);
    list.PopGradient();
    list.FillRect({0, 0, 1, 1}, Color::White);
    list.PopGradient();
    list.PopTransform();
    list.FillRect({0, 0, 1, 1}, Color::White);

    const auto& commands = list.Commands();
    ASSERT_NE(list.GradientOf(commands[0]), nullptr);
    EXPECT_EQ(*list.GradientOf(commands[0]),
              (LinearGradient{{1, 1}, {1, 21}, Color::Red, Color::Blue}));
    EXPECT_EQ(list.GradientOf(commands[1])->from, Color::Green);
    EXPECT_EQ(list.GradientOf(commands[2])->from, Color::Red);
    EXPECT_EQ(list.GradientOf(commands[3]), nullptr);
}

// A point and how far along the gradient line it lies, from 0 at the start to 1 at the end.
struct GradientCase {
    const char* name;
    Vector2 point;
    float position;
};

class GradientPosition : public ::testing::TestWithParam<GradientCase> {};

// The line runs down from y 0 to y 20 at x 10, so the position is y / 20 held between 0 and 1. The
// point (99, 15) gives 0.75 however far it is to the side, and y 40 gives 1 instead of 2.
TEST_P(GradientPosition, ProjectsOnTheLineAndClamps) {
    const LinearGradient gradient{{10, 0}, {10, 20}, Color::Black, Color::White};
    EXPECT_FLOAT_EQ(gradient.Position(GetParam().point), GetParam().position);
    // From black to white each channel equals the position, so red alone can stand for the mix.
    EXPECT_FLOAT_EQ(gradient.At(GetParam().point).r, GetParam().position);
}

// GoogleTest builds test names from these strings, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Points, GradientPosition,
                         ::testing::Values(GradientCase{"AtStart", {10, 0}, 0.0f},
                                           GradientCase{"Before", {10, -5}, 0.0f},
                                           GradientCase{"Quarter", {10, 5}, 0.25f},
                                           GradientCase{"BesideTheLine", {99, 15}, 0.75f},
                                           GradientCase{"Past", {10, 40}, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both ends coincide, so there is no direction to project on, and dividing by the length would
// divide by 0. The start colour is the defined answer.
TEST(LinearGradient, WithoutLengthIsItsFirstColourEverywhere) {
    const LinearGradient gradient{{5, 5}, {5, 5}, Color::Red, Color::Blue};
    EXPECT_EQ(gradient.At({100, 100}), Color::Red);
}

TEST(DrawList, ClearForgetsCommandsAndState) {
    DrawList list;
    list.SetLayer(3);
    list.PushClip({0, 0, 1, 1});
    list.PushAlpha(0.5f);
    list.PushTransform({2.0f, {}});
    list.FillRect({}, Color::Red);
    // Clear is called with a clip, an alpha and a transform still pushed, so it has to drop these
    // along with the commands.
    list.Clear();
    EXPECT_TRUE(list.Commands().empty());
    EXPECT_TRUE(list.Clips().empty());
    EXPECT_TRUE(list.Balanced());
    EXPECT_EQ(list.Layer(), 0);
    // Recording again shows whether old state leaks: a kept alpha would give 0.5, and a kept
    // transform would double the rectangle. A clip index of -1 means no clip.
    list.FillRect({1, 1, 1, 1}, Color::Red);
    EXPECT_EQ(list.Commands()[0].groupAlpha, 1.0f);
    EXPECT_EQ(list.Commands()[0].clip, -1);
    EXPECT_EQ(list.Commands()[0].As<FilledRect>()->rect, (Rect{1, 1, 1, 1}));
}

// A list cleared and recorded again keeps the storage of the polygons, meshes and texts it
// cleared; what it records is what a new list records.
TEST(DrawList, RecordsTheSameAfterClearWhateverStorageItKeeps) {
    const std::vector<Vector2> points{{0, 0}, {4, 0}, {0, 3}};
    // Shorter than the first recording, so points left over from it would show up in the
    // comparisons.
    const std::vector<Vector2> fewer{{1, 1}, {2, 2}};
    const std::vector<int> indices{0, 1, 2};
    DrawList list;
    list.FillPolygon(points, Color::Red);
    list.FillTriangles(points, indices, Color::Red);
    list.DrawText("a text longer than a short string keeps", {0, 0, 10, 10}, TextStyle{},
                  Color::Red);
    list.Clear();
    list.SetLayer(2);
    // The kinds come in another order than before Clear: text, polygon, triangles instead of
    // polygon, triangles, text. Each command must still get a shape of its own kind.
    list.DrawText("ab", {1, 2, 3, 4}, TextStyle{}, Color::Blue);
    list.FillPolygon(fewer, Color::Blue);
    list.SetLayer(1);
    list.FillTriangles(fewer, std::vector<int>{1}, Color::Blue);
    ASSERT_EQ(list.Commands().size(), 3u);
    EXPECT_EQ(list.Commands()[0].As<TextRun>()->text, "ab");
    EXPECT_EQ(list.Commands()[1].As<FilledPolygon>()->points, fewer);
    EXPECT_EQ(list.Commands()[2].As<Triangles>()->vertices, fewer);
    EXPECT_EQ(list.Commands()[2].As<Triangles>()->indices, std::vector<int>{1});
    // This overload fills the caller's vector. It starts with more entries than there are
    // commands, so the call must replace its contents and not append. Layers 2, 2 and 1 give the
    // order 2, 0, 1.
    std::vector<std::size_t> order{7, 7, 7, 7, 7};
    list.DrawOrder(order);
    EXPECT_EQ(order, (std::vector<std::size_t>{2, 0, 1}));
    EXPECT_EQ(order, list.DrawOrder());
}

// A shape and the smallest rectangle expected to hold it, as x, y, width and height.
struct BoundsCase {
    const char* name;
    DrawShape shape;
    Rect bounds;
};

// GoogleTest finds this overload by the argument's type and prints the case name on failure
// instead of raw bytes.
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }

class ShapeBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ShapeBounds, HoldTheShape) { EXPECT_EQ(Bounds(GetParam().shape), GetParam().bounds); }

// The line of width 2 reaches 1 past its ends on both axes, so 0 to 10 becomes -1 to 11, which is
// 12 wide. The ring reaches 2 from its centre, and its third number adds nothing outside. For the
// triangles, index 9 is past the four vertices, so the second triple is skipped whole.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeBounds,
    ::testing::Values(
        BoundsCase{"Circle", FilledCircle{{10, 20}, 5}, {5, 15, 10, 10}},
        BoundsCase{"Ring", Ring{{0, 0}, 2, 1}, {-2, -2, 4, 4}},
        BoundsCase{"ThickLine", Line{{10, 0}, {0, 10}, 2}, {-1, -1, 12, 12}},
        BoundsCase{"Polygon", FilledPolygon{{{3, 1}, {-1, 4}, {2, 8}}}, {-1, 1, 4, 7}},
        BoundsCase{"Sprite", Sprite{{1}, {}, {1, 2, 3, 4}}, {1, 2, 3, 4}},
        // The vertex at (100, 100) is named by no whole, valid triangle.
        BoundsCase{"Triangles",
                   Triangles{{{0, 0}, {4, 0}, {0, 3}, {100, 100}}, {0, 1, 2, 3, 9, 3}},
                   {0, 0, 4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// the border of two adjoining rectangles falls in one of them. A rectangle of width 0 therefore
// holds nothing, not even its own corner.
TEST(Rect, ContainsIsHalfOpen) {
    const Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.Contains({0, 0}));
    EXPECT_TRUE(r.Contains({9.99f, 9.99f}));
    EXPECT_FALSE(r.Contains({10, 5}));
    EXPECT_FALSE(r.Contains({5, 10}));
    EXPECT_FALSE((Rect{0, 0, 0, 10}).Contains({0, 0}));
}

}  // namespace
}  // namespace Qor::Platform::Render
