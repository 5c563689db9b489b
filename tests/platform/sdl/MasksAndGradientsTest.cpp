/*
 * Draws the same lists through up to three rendering paths and compares pixels with colours worked
 * out by hand, so that masks, gradients, sprites, text and triangles look alike whichever path
 * runs. A fixture hides the difference: its Texture and Draw helpers go to a window or to a
 * renderer on an offscreen surface, and Draw hands back a plain image. A second suite counts
 * entries and bytes in the drawer's mask cache. A third compares text written on a window surface
 * with SDL's own blending of it.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/sdl/DesktopWindow.h"
#include "platform/sdl/SdlDrawListRenderer.h"
#include "platform/sdl/TtfFonts.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace Qor::Platform::Sdl {
namespace {

using namespace Render;
using Pixel = std::array<std::uint8_t, 4>;

constexpr int Size = 64;
const Color Background = Color::FromBytes(20, 30, 40);

// The three ways a list reaches pixels: the window's software renderer writing shapes straight
// into its surface, and a renderer on an offscreen surface drawing shapes as mask textures or
// as antialiased triangles (the accelerated renderers' way).
enum class Path { WindowCanvas, MaskTextures, Geometry };

std::string PathName(const ::testing::TestParamInfo<Path>& info) {
    switch (info.param) {
        case Path::WindowCanvas:
            return "WindowCanvas";
        case Path::MaskTextures:
            return "MaskTextures";
        case Path::Geometry:
            return "Geometry";
    }
    return "Unknown";
}

class MasksAndGradients : public ::testing::TestWithParam<Path> {
protected:
    // Builds either window or the surface, renderer, fonts and drawer; a null window is how
    // Texture and Draw know which path they are on. An ASSERT that fails returns early and
    // TearDown still runs, so the members past that point stay null.
    void SetUp() override {
        Testing::UseDummyDrivers();
        if (GetParam() == Path::WindowCanvas) {
            WindowOptions options;
            options.width = Size;
            options.height = Size;
            options.visible = false;
            options.renderer = RendererKind::Software;
            options.clearColor = Background;
            window = std::make_unique<DesktopWindow>(options);
            return;
        }
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        surface = SDL_CreateRGBSurfaceWithFormat(0, Size, Size, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        renderer = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        fonts = std::make_unique<TtfFonts>(TtfFonts::DefaultRegular, TtfFonts::DefaultBold);
        drawer = std::make_unique<SdlDrawListRenderer>(
            renderer, *fonts,
            GetParam() == Path::Geometry ? ShapeMode::Geometry : ShapeMode::Masks);
    }

    // Goes in reverse order of creation: the drawer uses the fonts and the renderer, fonts must
    // close before TTF_Quit, and the renderer draws into the surface. Raw pointers are tested
    // since SetUp may have stopped before making them.
    void TearDown() override {
        drawer.reset();
        fonts.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        // The window path did not make these init calls in SetUp, so it must not undo them; SDL
        // counts its subsystem starts.
        if (GetParam() != Path::WindowCanvas) {
            TTF_Quit();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
        window.reset();
    }

    TextureId Texture(const Image& pixels) {
        return window ? window->CreateTexture("test", pixels)
                      : drawer->CreateTexture("test", pixels);
    }

    // Both branches clear to Background first, so an uncovered pixel has a known colour. The scale
    // of 1 makes one list unit one pixel, and adding 0.5 before the cast rounds: a channel that
    // comes out as 19.999 becomes 20, not 19.
    Image Draw(const DrawList& list) {
        if (window) return window->RenderToImage(list);
        drawer->Draw(list, 1.0f,
                     SDL_Color{static_cast<Uint8>(Background.r * 255.0f + 0.5f),
                               static_cast<Uint8>(Background.g * 255.0f + 0.5f),
                               static_cast<Uint8>(Background.b * 255.0f + 0.5f), 255});
        // SDL may hold drawing commands in a batch; without this the surface could be read before
        // they ran.
        SDL_RenderFlush(renderer);
        Image image(Size, Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                Uint8 r = 0, g = 0, b = 0, a = 0;
                const Uint32 value = static_cast<const Uint32*>(
                    surface->pixels)[static_cast<std::size_t>(y) * (surface->pitch / 4) +
                                     static_cast<std::size_t>(x)];
                SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
                image.SetPixel(x, y, {r, g, b, 255});
            }
        return image;
    }

    // Compares red, green and blue and leaves alpha out, since Draw sets it to 255 on the
    // offscreen paths. The tolerance is per channel: 20 against 26 passes, 20 against 27 does not.
    // It leaves room for rounding between the paths.
    static bool Near(const Pixel& actual, const Pixel& expected, int tolerance = 6) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(actual[static_cast<std::size_t>(i)] -
                         expected[static_cast<std::size_t>(i)]) > tolerance)
                return false;
        return true;
    }
    static Pixel Bytes(const Color& c) {
        return {static_cast<std::uint8_t>(c.r * 255.0f + 0.5f),
                static_cast<std::uint8_t>(c.g * 255.0f + 0.5f),
                static_cast<std::uint8_t>(c.b * 255.0f + 0.5f), 255};
    }
    static std::string Text(const Pixel& p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }

    std::unique_ptr<DesktopWindow> window;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<TtfFonts> fonts;
    std::unique_ptr<SdlDrawListRenderer> drawer;
};

// A macro, so that a failure is reported at the line of the test that used it. The arguments
// appear more than once in the expansion, so they must have no side effects.
#define EXPECT_PIXEL(image, x, y, color)                                                    \
    EXPECT_TRUE(Near((image).Pixel(x, y), Bytes(color)))                                    \
        << "pixel " << (x) << "," << (y) << " is " << Text((image).Pixel(x, y)) << ", not " \
        << Text(Bytes(color))

// A disc of radius 24 in the middle masks a plain square that covers everything.
TEST_P(MasksAndGradients, ARectangleInsideADiscMaskShowsOnlyInTheDisc) {
    DrawList list;
    list.PushMask(FilledCircle{{32, 32}, 24});
    list.FillRect({0, 0, Size, Size}, Color::Red);
    list.PopMask();
    const Image image = Draw(list);
    // The centre is covered. Pixel 3,3 lies about 40 units from 32,32 and pixel 60,32 about 28,
    // both beyond the radius of 24 by more than an edge's blur.
    EXPECT_PIXEL(image, 32, 32, Color::Red);
    EXPECT_PIXEL(image, 3, 3, Background);    // a corner, outside the disc
    EXPECT_PIXEL(image, 60, 32, Background);  // right of the disc
}

TEST_P(MasksAndGradients, TheOutsideTestCutsTheMaskOutOfTheShape) {
    DrawList list;
    list.PushMask(FilledRect{{16, 16, 32, 32}, 8});
    list.SetMaskTest(MaskTest::Outside);
    list.FillRect({0, 0, Size, Size}, Color::Green, 4);
    list.SetMaskTest(MaskTest::Inside);
    list.PopMask();
    const Image image = Draw(list);
    EXPECT_PIXEL(image, 32, 32, Background);  // the hole
    EXPECT_PIXEL(image, 8, 32, Color::Green);
    // The corner's arc is centred on 24,24; the middle of this pixel is about 9.2 away, past the
    // radius of 8, so the mask does not cover it.
    EXPECT_PIXEL(image, 17, 17, Color::Green);  // inside the hole's rounded corner
}

TEST_P(MasksAndGradients, NestedMasksShowOnlyWhereBothCover) {
    DrawList list;
    list.PushMask(FilledRect{{0, 0, 40, Size}});
    list.PushMask(FilledRect{{24, 0, 40, Size}});
    list.FillRect({0, 0, Size, Size}, Color::Blue);
    list.PopMask();
    list.PopMask();
    const Image image = Draw(list);
    EXPECT_PIXEL(image, 32, 32, Color::Blue);
    EXPECT_PIXEL(image, 10, 32, Background);
    EXPECT_PIXEL(image, 50, 32, Background);
}

TEST_P(MasksAndGradients, SpritesAreMaskedToo) {
    Image white(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) white.SetPixel(x, y, {255, 255, 255, 255});
    const TextureId texture = Texture(white);
    DrawList list;
    list.PushMask(FilledRect{{0, 0, 32, Size}});
    list.DrawSprite(texture, {}, {0, 0, Size, Size}, Color::Yellow);
    list.SetMaskTest(MaskTest::Outside);
    list.DrawSprite(texture, {}, {0, 48, Size, 16}, Color::Magenta);
    list.PopMask();
    const Image image = Draw(list);
    EXPECT_PIXEL(image, 10, 10, Color::Yellow);
    EXPECT_PIXEL(image, 50, 10, Background);
    EXPECT_PIXEL(image, 10, 56, Color::Yellow);  // the cut-out sprite leaves the masked half
    EXPECT_PIXEL(image, 50, 56, Color::Magenta);
}

TEST_P(MasksAndGradients, TextThroughAMaskThatCoversNothingIsNotDrawn) {
    TextStyle style;
    style.fontSize = 30;
    style.weight = FontWeight::Bold;
    const auto countLit = [](const Image& image) {
        int lit = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                if (image.Pixel(x, y)[0] > 128) ++lit;
        return lit;
    };
    DrawList plain;
    plain.DrawText("MM", {0, 10, Size, 40}, style, Color::White);
    // Proves that this text lights pixels when unmasked; without it the zero below could come from
    // a missing font or a wrong position.
    EXPECT_GT(countLit(Draw(plain)), 50);

    DrawList masked;
    masked.PushMask(FilledRect{{0, 0, Size, 0}});  // an empty mask
    masked.DrawText("MM", {0, 10, Size, 40}, style, Color::White);
    masked.PopMask();
    EXPECT_EQ(countLit(Draw(masked)), 0);

    DrawList outside;
    outside.PushMask(FilledRect{{0, 0, 32, Size}});
    outside.SetMaskTest(MaskTest::Outside);
    outside.DrawText("MM", {0, 10, Size, 40}, style, Color::White);
    outside.PopMask();
    const Image half = Draw(outside);
    // Counts columns 0 to 30 and skips 31, next to the mask's edge at 32, where antialiasing may
    // let a little through.
    int left = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < 31; ++x)
            if (half.Pixel(x, y)[0] > 128) ++left;
    EXPECT_EQ(left, 0);
    EXPECT_GT(countLit(half), 10);
}

TEST_P(MasksAndGradients, OverlappingTrianglesLayTheirColourOnOnce) {
    DrawList list;
    // Two triangles that overlap in the middle square.
    const Vector2 vertices[] = {{8, 8}, {56, 8}, {8, 56}, {56, 56}, {56, 8}, {8, 56}};
    const int indices[] = {0, 1, 2, 3, 4, 5};
    list.FillTriangles(vertices, indices, Color::White.WithAlpha(0.5f));
    const Image image = Draw(list);
    // One layer of half-transparent white takes red from 20 to about 138. A second layer would
    // take it to about 196, far outside the tolerance.
    const Color half = Color::Lerp(Background, Color::White, 0.5f);
    EXPECT_PIXEL(image, 20, 20, half);
    EXPECT_PIXEL(image, 44, 44, half);
    EXPECT_PIXEL(image, 32, 32, half);  // where they overlap: the same, not darker twice over
    EXPECT_PIXEL(image, 3, 60, Background);
}

TEST_P(MasksAndGradients, TrianglesThatShareAnEdgeLeaveNoSeamAlongIt) {
    DrawList list;
    // A square cut along its diagonal, and a thin slanted band (a stroke of a line graphic)
    // cut along its length.
    const Vector2 vertices[] = {{8, 8},   {40, 8},  {40, 40}, {8, 40},
                                {44, 60}, {60, 44}, {62, 46}, {46, 62}};
    // The square's halves share the edge between vertices 0 and 2, the band's halves the edge
    // between 4 and 6. If each triangle were antialiased separately, background would show through
    // along those edges.
    const int indices[] = {0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4};
    list.FillTriangles(vertices, indices, Color::White);
    const Image image = Draw(list);
    for (int i = 10; i < 38; i += 3) EXPECT_PIXEL(image, i, i, Color::White);
    // The band's long edges lie on x + y = 104 and 108. The centres of these pixels add up to 106,
    // so the walk follows the middle and crosses the cut.
    for (int i = 47; i < 59; i += 2) EXPECT_PIXEL(image, i, 105 - i, Color::White);
    EXPECT_PIXEL(image, 4, 20, Background);
    EXPECT_PIXEL(image, 50, 50, Background);
}

TEST_P(MasksAndGradients, AVerticalGradientRunsFromTheTopColourToTheBottomOne) {
    DrawList list;
    list.PushGradient(LinearGradient{{32, 0}, {32, Size}, Color::Red, Color::Blue});
    list.FillRect({0, 0, Size, Size}, Color::White, 6);
    list.PopGradient();
    const Image image = Draw(list);
    // Colours are taken at pixel centres: row 1 is 1.5 / 64 of the way down, so the mix is about
    // 2% blue. Column 32 stays clear of the rounded corners.
    EXPECT_PIXEL(image, 32, 1, Color::Lerp(Color::Red, Color::Blue, 1.5f / Size));
    EXPECT_PIXEL(image, 32, 62, Color::Lerp(Color::Red, Color::Blue, 62.5f / Size));
    EXPECT_PIXEL(image, 32, 32, Color::Lerp(Color::Red, Color::Blue, 32.5f / Size));
}

TEST_P(MasksAndGradients, AGradientTintsASprite) {
    Image white(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) white.SetPixel(x, y, {255, 255, 255, 255});
    const TextureId texture = Texture(white);
    DrawList list;
    list.PushGradient(LinearGradient{{0, 32}, {Size, 32}, Color::Green, Color::Red});
    list.DrawSprite(texture, {}, {0, 0, Size, Size}, Color::White);
    list.PopGradient();
    const Image image = Draw(list);
    EXPECT_PIXEL(image, 0, 32, Color::Lerp(Color::Green, Color::Red, 0.5f / Size));
    EXPECT_PIXEL(image, 63, 32, Color::Lerp(Color::Green, Color::Red, 63.5f / Size));
}

INSTANTIATE_TEST_SUITE_P(EveryPath, MasksAndGradients,
                         ::testing::Values(Path::WindowCanvas, Path::MaskTextures, Path::Geometry),
                         PathName);

// The mask cache of the software renderer drawing into a surface of its own.
class MaskCache : public MasksAndGradients {
protected:
    // `count` discs from the `first`-th on, each its own mask: they differ in their radius and
    // their place within a pixel.
    static DrawList Discs(int first, int count) {
        DrawList list;
        // The low six bits of n set the radius, the next six the horizontal offset and the rest
        // the vertical one, in 64ths of a pixel. Disc 6000 gets radius 1 + 48/64 at x 8 + 29/64
        // and y 8 + 1/64. No two numbers below 262144 give the same disc.
        for (int n = first; n < first + count; ++n)
            list.FillCircle({8.0f + static_cast<float>(n / 64 % 64) / 64.0f,
                             8.0f + static_cast<float>(n / 4096) / 64.0f},
                            1.0f + static_cast<float>(n % 64) / 64.0f, Color::Red);
        return list;
    }
};

TEST_P(MaskCache, KeepsTheMasksOfEarlierFramesWhenAFrameDrawsThousands) {
    Draw(Discs(0, 3000));
    ASSERT_EQ(drawer->CachedMaskCount(), 3000u);
    // A disjoint range, so 3000 new masks join the old ones; a cache emptied per frame or at a
    // fixed small count would not reach 6000.
    Draw(Discs(3000, 3000));
    EXPECT_EQ(drawer->CachedMaskCount(), 6000u);
    Draw(Discs(0, 3000));  // drawn from the cache
    EXPECT_EQ(drawer->CachedMaskCount(), 6000u);
    EXPECT_LE(drawer->CachedMaskBytes(), drawer->MaskCacheBudget());
}

TEST_P(MaskCache, PastItsBudgetDropsTheMasksUsedLongestAgo) {
    Draw(Discs(0, 3000));
    const std::size_t oneFrame = drawer->CachedMaskBytes();
    // Worth 1.6 frames of 3000 discs. Half a frame more makes about 1.5 and fits; the next half
    // makes about 2.0 and does not. The limit after eviction is three quarters, about 1.2 frames,
    // and losing the whole first frame leaves about 1.0, which is 3000 masks.
    const std::size_t budget = oneFrame * 8 / 5;
    drawer->SetMaskCacheBudget(budget);
    Draw(Discs(3000, 1500));
    EXPECT_EQ(drawer->CachedMaskCount(), 4500u);  // within the budget still
    Draw(Discs(6000, 1500));

    // The first frame's masks went, down to three quarters of the budget; the later ones stay.
    EXPECT_LE(drawer->CachedMaskBytes(), budget / 4 * 3);
    EXPECT_EQ(drawer->CachedMaskCount(), 3000u);
    // These came before the last frame but after the first. Had they been dropped, drawing them
    // again would add entries and the count would pass 3000.
    Draw(Discs(3000, 1500));
    EXPECT_EQ(drawer->CachedMaskCount(), 3000u);
}

INSTANTIATE_TEST_SUITE_P(SoftwareMasks, MaskCache, ::testing::Values(Path::MaskTextures), PathName);

// Text on the window's surface, written there by the renderer, against the same text drawn by
// SDL's software renderer from its tinted texture on a surface of the window's pixel format.
struct TextCase {
    const char* name;
    Color color;
    int tolerance;  // 0: the same bytes
};

std::ostream& operator<<(std::ostream& os, const TextCase& c) { return os << c.name; }

class TextOnTheWindowSurface : public ::testing::TestWithParam<TextCase> {
protected:
    void SetUp() override { Testing::UseDummyDrivers(); }

    // Called once for the window and once for the reference, so both draw equal lists and a
    // difference comes from the way they are drawn.
    static DrawList Lines(const Color& color) {
        DrawList list;
        TextStyle style;
        style.fontSize = 15;
        list.DrawText("Agq 17%", {2, 2, 200, 30}, style, color);
        style.fontSize = 22;
        style.weight = FontWeight::Bold;
        list.PushClip({10, 30, 50, 20});  // cuts the second run on every side
        list.DrawText("Wave 42", {3, 26, 200, 40}, style, color);
        list.PopClip();
        return list;
    }
};

TEST_P(TextOnTheWindowSurface, BlendsAsSdlBlendsTheTintedRun) {
    const TextCase& c = GetParam();
    constexpr int Width = 120;
    constexpr int Height = 60;
    WindowOptions options;
    options.width = Width;
    options.height = Height;
    options.visible = false;
    options.renderer = RendererKind::Software;
    options.clearColor = Background;
    DesktopWindow window(options);
    const Image actual = window.RenderToImage(Lines(c.color));

    // Fetched to learn the pixel format, so that the reference blends into the same layout. SDL
    // owns this surface; it is not freed below.
    SDL_Surface* surface = SDL_GetWindowSurface(SDL_RenderGetWindow(window.Renderer()));
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, surface->format->format);
    ASSERT_NE(target, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        // The inner scope destroys the drawer and the fonts before the renderer they used goes.
        TtfFonts fonts(TtfFonts::DefaultRegular, TtfFonts::DefaultBold);
        SdlDrawListRenderer drawer(renderer, fonts, ShapeMode::Masks);
        drawer.Draw(Lines(c.color), 1.0f,
                    SDL_Color{static_cast<Uint8>(Background.r * 255.0f + 0.5f),
                              static_cast<Uint8>(Background.g * 255.0f + 0.5f),
                              static_cast<Uint8>(Background.b * 255.0f + 0.5f), 255});
        SDL_RenderFlush(renderer);
    }
    const Pixel background{static_cast<Uint8>(Background.r * 255.0f + 0.5f),
                           static_cast<Uint8>(Background.g * 255.0f + 0.5f),
                           static_cast<Uint8>(Background.b * 255.0f + 0.5f), 255};
    // Guards against a false pass: two blank images would agree perfectly, so the reference must
    // show text.
    int lit = 0;
    int worst = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            Uint8 r = 0, g = 0, b = 0;
            SDL_GetRGB(static_cast<const Uint32*>(
                           target->pixels)[static_cast<std::size_t>(y) * (target->pitch / 4) +
                                           static_cast<std::size_t>(x)],
                       target->format, &r, &g, &b);
            const Pixel got = actual.Pixel(x, y);
            const Pixel expected{r, g, b, 255};
            // An exact comparison, since the faint black text moves red just from 20 to about 16
            // at full coverage.
            if (expected != background) ++lit;
            for (int i = 0; i < 3; ++i)
                worst = std::max(worst, std::abs(got[static_cast<std::size_t>(i)] -
                                                 expected[static_cast<std::size_t>(i)]));
        }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    EXPECT_GT(lit, 100);
    EXPECT_LE(worst, c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, TextOnTheWindowSurface,
    ::testing::Values(TextCase{"TintedGold", Color::FromBytes(255, 206, 64), 0},
                      TextCase{"HalfTransparentBlue", Color::FromBytes(92, 220, 255, 128), 0},
                      TextCase{"FaintBlack", Color::FromBytes(0, 0, 0, 56), 0},
                      // SDL blends untinted opaque runs with a blitter of its own rounding.
                      TextCase{"OpaqueWhite", Color::White, 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Sdl
