/*
 * Checks the backend that keeps a rendered draw list as a frame for tests to search. A test
 * records a list, passes it to Render and queries LastFrame, which answers in draw order, matches
 * text without its markup and leaves out hidden text unless told otherwise. An unbalanced list is
 * refused. Texture bookkeeping and the tolerance of image comparison are checked as well.
 */
#include "platform/render/NullRenderBackend.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Render {
namespace {

// The gold text is recorded first but sits on layer 5, so it is listed after the text on layer 0.
TEST(NullRenderBackend, FindsTextsByWhatAReaderSees) {
    DrawList list;
    list.SetLayer(5);
    list.DrawText("<mspace=0.56em>12.3k</mspace> gold", {0, 0, 100, 20}, {}, Color::White);
    list.SetLayer(0);
    list.DrawText("Level <color=#ff0>3</color>", {0, 30, 100, 20}, {}, Color::White);
    NullRenderBackend backend;
    backend.Render(list);

    const auto& frame = backend.LastFrame();
    EXPECT_EQ(frame.PlainTexts(), (std::vector<std::string>{"Level 3", "12.3k gold"}));
    // Part of a text is enough to find it, and the search runs on the text without tags, so the
    // tag name below finds nothing.
    ASSERT_NE(frame.FindText("12.3k"), nullptr);
    EXPECT_EQ(frame.FindText("12.3k")->layer, 5);
    EXPECT_EQ(frame.FindText("mspace"), nullptr);
    EXPECT_EQ(frame.TextsContaining("l").size(), 2u);
    EXPECT_EQ(backend.FramesRendered(), 1);
}

// One text for each way of being hidden: a group alpha of 0, a box wholly outside the clip, and a
// transparent colour. The box of "inside" spans 95 to 105 and the clip starts at 100, so a partial
// overlap still counts as visible.
TEST(NullRenderBackend, HiddenTextIsFoundOnlyWhenAskedFor) {
    DrawList list;
    list.PushAlpha(0.0f);
    list.DrawText("faded", {0, 0, 10, 10}, {}, Color::White);
    list.PopAlpha();
    list.PushClip({100, 100, 10, 10});
    list.DrawText("clipped", {0, 0, 10, 10}, {}, Color::White);
    list.DrawText("inside", {95, 95, 10, 10}, {}, Color::White);
    list.PopClip();
    list.DrawText("clear", {0, 0, 10, 10}, {}, Color::Clear);
    NullRenderBackend backend;
    backend.Render(list);

    const auto& frame = backend.LastFrame();
    EXPECT_EQ(frame.PlainTexts(), (std::vector<std::string>{"inside"}));
    // Passing false turns the visibility filter off, and all four texts are listed.
    EXPECT_EQ(frame.PlainTexts(false).size(), 4u);
    EXPECT_EQ(frame.FindText("faded"), nullptr);
    EXPECT_NE(frame.FindText("faded", false), nullptr);
}

// The blue circle is recorded second but lies on the lower layer, so it comes first. The rectangle
// is left out because of its kind.
TEST(NullRenderBackend, ListsShapesOfAKindInDrawOrder) {
    DrawList list;
    list.SetLayer(1);
    list.FillCircle({1, 1}, 1, Color::Red);
    list.SetLayer(0);
    list.FillCircle({2, 2}, 1, Color::Blue);
    list.FillRect({0, 0, 1, 1}, Color::Green);
    NullRenderBackend backend;
    backend.Render(list);
    const auto circles = backend.LastFrame().All<FilledCircle>();
    ASSERT_EQ(circles.size(), 2u);
    EXPECT_EQ(circles[0]->color, Color::Blue);
    EXPECT_EQ(circles[1]->color, Color::Red);
}

TEST(NullRenderBackend, RefusesAnUnbalancedListAndKeepsTheLastFrame) {
    NullRenderBackend backend;
    DrawList list;
    list.DrawText("first", {0, 0, 10, 10}, {}, Color::White);
    backend.Render(list);
    list.PushClip({0, 0, 1, 1});
    EXPECT_THROW_MESSAGE(backend.Render(list), InvalidOperationException,
                         "The draw list has a clip, alpha or transform pushed and not popped.");
    EXPECT_NE(backend.LastFrame().FindText("first"), nullptr);
    // The refused call must not be counted as a frame.
    EXPECT_EQ(backend.FramesRendered(), 1);
}

TEST(NullRenderBackend, RemembersTextures) {
    NullRenderBackend backend;
    const TextureId made = backend.CreateTexture("icon", Image(16, 8));
    const TextureId loaded = backend.LoadTexture("art/hero.png");
    EXPECT_NE(made, loaded);
    EXPECT_EQ(backend.TextureSize(made), (Vector2{16, 8}));
    EXPECT_EQ(backend.TextureName(loaded), "art/hero.png");
    // A default id is 0 and never names a texture. Id 3 is unknown too, as just two textures were
    // made.
    EXPECT_THROW_MESSAGE(backend.TextureSize(TextureId{}), ArgumentException,
                         "Unknown texture id 0.");
    EXPECT_THROW_MESSAGE(backend.TextureName(TextureId{3}), ArgumentException,
                         "Unknown texture id 3.");
}

TEST(Image, ComparesWithinATolerance) {
    Image a(3, 2), b(3, 2);
    b.SetPixel(1, 0, {4, 0, 0, 0});
    b.SetPixel(2, 1, {0, 0, 9, 0});
    // A delta equal to the tolerance passes: the 4 at (1, 0) is allowed, while the 9 at (2, 1) is
    // over. So the first pixel reported is (2, 1), although the largest delta is taken over all
    // pixels.
    auto difference = CompareImages(a, b, 4);
    EXPECT_EQ(difference.maxChannelDelta, 9);
    EXPECT_EQ(difference.pixelsOverTolerance, 1);
    EXPECT_EQ(difference.firstX, 2);
    EXPECT_EQ(difference.firstY, 1);
    EXPECT_FALSE(difference.Within());
    EXPECT_TRUE(CompareImages(a, b, 9).Within());
    // Both images have six pixels, yet different dimensions never match, even at the largest
    // tolerance.
    EXPECT_FALSE(CompareImages(a, Image(2, 3), 255).Within());
    EXPECT_THROW_MESSAGE(a.Pixel(3, 0), ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
}

}  // namespace
}  // namespace Qor::Platform::Render
