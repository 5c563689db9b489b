#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/Png.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace Qor::Platform::Sdl {
namespace {

using namespace Render;

constexpr int Width = 360;
constexpr int Height = 480;
// SDL's software renderer and SDL_ttf give the same pixels for the same packages; the tolerance
// only absorbs rounding in glyph and edge coverage, and no pixel may exceed it.
constexpr int Tolerance = 8;

Image Checker(int size) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool light = ((x / 2) + (y / 2)) % 2 == 0;
            image.SetPixel(x, y,
                           light ? std::array<std::uint8_t, 4>{240, 240, 240, 255}
                                 : std::array<std::uint8_t, 4>{60, 120, 200, 255});
        }
    image.SetPixel(0, 0, {255, 0, 0, 255});  // marks the top-left corner, to see flips
    return image;
}

// A frame that exercises every command: rounded and plain boxes, outlines, discs, sectors,
// rings and arcs, lines at angles, a concave polygon, a tinted and flipped sprite, nested clips,
// group alpha across shapes and text, and labels with both tags, alignments and wrapping.
void BuildScene(DrawList& list, TextureId checker) {
    const Color panel = Color::FromBytes(44, 48, 66);
    const Color gold = Color::FromBytes(255, 200, 60);

    list.SetLayer(0);
    list.FillRect({12, 12, 336, 120}, panel, 14);
    list.OutlineRect({12, 12, 336, 120}, Color::FromBytes(120, 130, 170), 2, 14);
    TextStyle title;
    title.fontSize = 26;
    title.weight = FontWeight::Bold;
    title.horizontal = HorizontalAlignment::Center;
    list.DrawText("Falvenor", {12, 20, 336, 34}, title, Color::White);
    TextStyle body;
    body.fontSize = 18;
    list.DrawText("Gold <mspace=0.56em>12.3k</mspace>", {28, 62, 300, 24}, body, gold);
    list.DrawText("<color=#7FDBFF>Level</color> 3 <b>kept</b>", {28, 90, 300, 24}, body,
                  Color::White);
    TextStyle right = body;
    right.horizontal = HorizontalAlignment::Right;
    list.DrawText("<mspace=0.6em>1111</mspace>", {28, 62, 304, 24}, right, Color::White);
    list.DrawText("<mspace=0.6em>8888</mspace>", {28, 90, 304, 24}, right, Color::White);

    // Circles, sectors, rings and arcs.
    list.FillCircle({60, 190}, 36, Color::FromBytes(230, 80, 80));
    list.FillCircle({150, 190}, 36, Color::FromBytes(90, 200, 120), -90, 250);
    list.DrawRing({240, 190}, 36, 6, Color::FromBytes(120, 160, 255));
    list.DrawRing({240, 190}, 24, 4, gold, -90, 120);
    list.FillCircle({315, 190}, 3, Color::White);
    list.FillCircle({330, 190}, 1.5f, Color::White);

    // Lines and a concave polygon (a star).
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i);
        list.DrawLine({20 + t * 12, 250}, {60 + t * 20, 320}, Color::White, 0.5f + t * 0.7f);
    }
    const Vector2 star[] = {{250, 240}, {262, 272}, {296, 274}, {268, 294}, {278, 328},
                            {250, 308}, {222, 328}, {232, 294}, {204, 274}, {238, 272}};
    list.FillPolygon(star, gold);

    // A sprite, plain and flipped and tinted.
    list.DrawSprite(checker, {}, {150, 250, 32, 32}, Color::White);
    list.DrawSprite(checker, {}, {150, 290, 32, 32}, Color::FromBytes(255, 160, 160), true, true);

    // Nested clips: a list whose rows are cut by the viewport.
    list.PushClip({20, 345, 200, 120});
    list.FillRect({20, 345, 200, 120}, Color::FromBytes(30, 32, 44));
    for (int row = 0; row < 5; ++row) {
        const float y = 330 + static_cast<float>(row) * 34;
        list.FillRect({28, y, 184, 28}, Color::FromBytes(70, 76, 104), 6);
        list.DrawText("Row " + std::to_string(row + 1), {36, y, 170, 28},
                      TextStyle{.fontSize = 16, .vertical = VerticalAlignment::Middle},
                      Color::White);
    }
    list.PushClip({120, 340, 200, 200});  // intersects to the right half of the list
    list.FillCircle({140, 420}, 40, Color::FromBytes(255, 120, 40).WithAlpha(0.6f));
    list.PopClip();
    list.PopClip();

    // Group alpha on a later layer drawn above everything before it, though recorded earlier.
    list.SetLayer(5);
    list.PushAlpha(0.5f);
    list.FillRect({236, 350, 110, 110}, Color::FromBytes(200, 60, 160), 20);
    TextStyle wrapped;
    wrapped.fontSize = 14;
    wrapped.wrap = true;
    wrapped.horizontal = HorizontalAlignment::Center;
    wrapped.vertical = VerticalAlignment::Middle;
    list.DrawText("Half seen, wrapped in its box", {244, 350, 94, 110}, wrapped, Color::White);
    list.PopAlpha();
    list.SetLayer(-1);
    list.FillRect({0, 0, Width, Height}, Color::FromBytes(18, 20, 28));  // background, first
}

TEST(Screenshot, SoftwareRendererDrawsTheGoldenFrame) {
    Testing::UseDummyDrivers();
    WindowOptions options;
    options.width = Width;
    options.height = Height;
    options.visible = false;
    options.renderer = RendererKind::Software;
    DesktopWindow window(options);
    ASSERT_TRUE(window.IsSoftwareRenderer());

    DrawList list;
    BuildScene(list, window.CreateTexture("checker", Checker(8)));
    const Image actual = window.RenderToImage(list);
    ASSERT_EQ(actual.Width(), Width);
    ASSERT_EQ(actual.Height(), Height);

    const std::string golden = Testing::SourceDir() + "/tests/platform/sdl/golden/draw-list.png";
    if (const char* update = std::getenv("QOR_UPDATE_GOLDEN");
        update && std::string(update) == "1") {
        SavePng(actual, golden);
        GTEST_SKIP() << "Rewrote " << golden;
    }
    const Image expected = LoadPng(golden);
    const ImageDifference difference = CompareImages(expected, actual, Tolerance);
    if (!difference.Within()) {
        const auto dir = std::filesystem::temp_directory_path();
        const std::string actualPath = (dir / "qor-draw-list-actual.png").string();
        SavePng(actual, actualPath);
        if (difference.sameSize)
            SavePng(DifferenceImage(expected, actual), (dir / "qor-draw-list-diff.png").string());
        ADD_FAILURE() << difference.pixelsOverTolerance << " pixels differ by more than "
                      << Tolerance << " (largest " << difference.maxChannelDelta << ", first at "
                      << difference.firstX << "," << difference.firstY << "); this run's frame is "
                      << actualPath << " (QOR_UPDATE_GOLDEN=1 rewrites the golden)";
    }
}

}  // namespace
}  // namespace Qor::Platform::Sdl
