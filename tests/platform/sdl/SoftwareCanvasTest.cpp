/*
 * Checks that SoftwareCanvas writes the same pixels as SDL's own software renderer, and that the
 * coverage masks it draws from are right. The blend tests run one command on two equally filled
 * surfaces, once through SDL and once through the canvas, and compare whole pixels; the gradient
 * test takes the canvas's plain mask fill as its reference instead. The mask tests recompute
 * coverage with direct formulas and demand equal bytes from RasterizeShape. RowsOf, whose result
 * guides the mask fills, has its own table of cases.
 */
#include "platform/sdl/SoftwareCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/sdl/ShapeRaster.h"
#include "tests/platform/sdl/SdlTestSupport.h"

namespace Qor::Platform::Sdl {
namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// One pixel per coverage value: the mask's row 0 holds 0..255, row 1 the same backwards.
CoverageMask EveryCoverage() {
    CoverageMask mask;
    // The offset is not zero, so a fill that forgot to add the mask's own position would land in
    // the wrong place.
    mask.x = 1;
    mask.y = 2;
    mask.width = 256;
    mask.height = 2;
    for (int i = 0; i < 256; ++i) mask.alpha.push_back(static_cast<std::uint8_t>(i));
    for (int i = 255; i >= 0; --i) mask.alpha.push_back(static_cast<std::uint8_t>(i));
    return mask;
}

// Gives a surface of one colour, or a null pointer when SDL cannot create it, so callers check
// before drawing. SDL_FillRect stores the colour without blending, so the alpha of `under` lands
// in formats that have an alpha channel and is ignored in the others.
SurfacePtr Filled(Uint32 format, int width, int height, SDL_Color under) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format),
                       &SDL_FreeSurface);
    if (!surface) return surface;
    SDL_FillRect(surface.get(), nullptr,
                 SDL_MapRGBA(surface->format, under.r, under.g, under.b, under.a));
    return surface;
}

// Reads the raw 32-bit value, so it fits only formats of four bytes per pixel. The pitch is in
// bytes and may include padding, hence the division by four instead of using the width.
Uint32 PixelAt(const SDL_Surface& surface, int x, int y) {
    return static_cast<const Uint32*>(
        surface.pixels)[static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.pitch / 4) +
                        static_cast<std::size_t>(x)];
}

// The first pixel where the two surfaces differ, or "" when none does.
std::string FirstDifference(const SDL_Surface& expected, const SDL_Surface& actual) {
    // The loop runs over the size of `expected`, so `actual` must be at least as large and of the
    // same format. Whole values are compared, including the byte that RGB888 and BGR888 leave
    // unused.
    for (int y = 0; y < expected.h; ++y)
        for (int x = 0; x < expected.w; ++x)
            if (PixelAt(expected, x, y) != PixelAt(actual, x, y))
                return "at " + std::to_string(x) + "," + std::to_string(y) + ": SDL " +
                       std::to_string(PixelAt(expected, x, y)) + ", canvas " +
                       std::to_string(PixelAt(actual, x, y));
    return "";
}

// One drawing colour on one background in one pixel format. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits and underscores.
struct BlendCase {
    const char* name;
    Uint32 format;
    SDL_Color color;
    SDL_Color under;
};

// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes.
std::ostream& operator<<(std::ostream& os, const BlendCase& c) { return os << c.name; }

// Keeps SDL's video subsystem up for the length of one test and supplies the SDL side of the
// comparison.
class SoftwareCanvasBlend : public ::testing::TestWithParam<BlendCase> {
protected:
    void SetUp() override {
        Testing::UseDummyDrivers();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    // What SDL's software renderer draws on `target` for the commands `draw` gives it.
    template <class Draw>
    static void WithSdl(SDL_Surface* target, Draw draw) {
        // Draws straight into the memory of `target`, which stays owned by the caller after the
        // renderer is destroyed.
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        // A fatal assertion leaves only this helper, not the calling test; the commands are then
        // never drawn and the surfaces will normally differ.
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        // A new renderer overwrites instead of blending, which would ignore the alpha of a filled
        // rectangle. Textures carry their own blend mode, so the mask tests set that as well.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        draw(renderer);
        // SDL may queue commands; flushing makes sure the pixels are written before the surface is
        // compared.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
    }
};

TEST_P(SoftwareCanvasBlend, FillsAMaskAsSdlBlendsItsTintedTexture) {
    const BlendCase& c = GetParam();
    const CoverageMask mask = EveryCoverage();
    // The mask starts at x 11, so columns 9 to 208 survive: coverage 9 to 208 in its first row and
    // 246 down to 47 in its second.
    const SDL_Rect clip{20, 0, 200, 6};  // cuts both ends of both rows
    SurfacePtr expected = Filled(c.format, 300, 6, c.under);
    SurfacePtr actual = Filled(c.format, 300, 6, c.under);
    ASSERT_TRUE(expected && actual) << SDL_GetError();
    ASSERT_TRUE(SoftwareCanvas::Supports(actual.get()));

    WithSdl(expected.get(), [&](SDL_Renderer* renderer) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 256, 2);
        std::vector<Uint32> pixels;
        // White with the coverage as alpha, so coverage 128 becomes 0x80FFFFFF. The colour and
        // alpha modulation below then turn the white into the case's colour.
        for (std::uint8_t a : mask.alpha) pixels.push_back((Uint32{a} << 24) | 0x00FFFFFFu);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), 256 * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        SDL_RenderSetClipRect(renderer, &clip);
        // Adds the mask's own position to the drawing position, giving 11,3, as FillMask must do
        // from the separate arguments. The size equals the texture's, so SDL copies without
        // scaling.
        const SDL_Rect destination{10 + mask.x, 1 + mask.y, 256, 2};
        SDL_RenderCopy(renderer, texture, nullptr, &destination);
        SDL_DestroyTexture(texture);
    });
    SoftwareCanvas(actual.get()).FillMask(mask, RowsOf(mask), 10, 1, c.color, clip);

    EXPECT_EQ(FirstDifference(*expected, *actual), "");
}

// Rows of short edges (one to three pixels each side of a full run, every coverage value among
// them), as most shapes' rows are.
TEST_P(SoftwareCanvasBlend, FillsShortEdgesAsSdlBlendsThem) {
    const BlendCase& c = GetParam();
    CoverageMask mask;
    mask.width = 12;
    mask.height = 96;
    mask.alpha.assign(static_cast<std::size_t>(mask.width * mask.height), 0);
    // Runs on through all the rows. The remainder by 255 yields 0 to 254 but never 255, so an edge
    // pixel cannot lengthen the full run. The 96 rows take 381 values, enough to go through that
    // whole range.
    int next = 1;
    for (int row = 0; row < mask.height; ++row) {
        // The left edge changes with every row and the right edge with every third, so nine rows
        // go through all nine pairs of lengths.
        const int leftEdge = 1 + row % 3;
        const int rightEdge = 1 + row / 3 % 3;
        // Odd rows start one pixel later, which varies where the runs begin. The longest row needs
        // 1 + 3 + 4 + 3 = 11 pixels and so fits the width of 12.
        std::uint8_t* at = mask.alpha.data() + row * mask.width + row % 2;
        for (int i = 0; i < leftEdge; ++i) *at++ = static_cast<std::uint8_t>(next++ % 255);
        for (int i = 0; i < 4; ++i) *at++ = 255;
        for (int i = 0; i < rightEdge; ++i) *at++ = static_cast<std::uint8_t>(next++ % 255);
    }
    // Covers the whole surface, so the SDL side needs no clip of its own.
    const SDL_Rect clip{0, 0, 40, 100};
    SurfacePtr expected = Filled(c.format, 40, 100, c.under);
    SurfacePtr actual = Filled(c.format, 40, 100, c.under);
    ASSERT_TRUE(expected && actual) << SDL_GetError();

    WithSdl(expected.get(), [&](SDL_Renderer* renderer) {
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                 SDL_TEXTUREACCESS_STATIC, mask.width, mask.height);
        std::vector<Uint32> pixels;
        for (std::uint8_t a : mask.alpha) pixels.push_back((Uint32{a} << 24) | 0x00FFFFFFu);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), mask.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(texture, c.color.r, c.color.g, c.color.b);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        const SDL_Rect destination{5, 2, mask.width, mask.height};
        SDL_RenderCopy(renderer, texture, nullptr, &destination);
        SDL_DestroyTexture(texture);
    });
    SoftwareCanvas(actual.get()).FillMask(mask, RowsOf(mask), 5, 2, c.color, clip);

    EXPECT_EQ(FirstDifference(*expected, *actual), "");
}

TEST_P(SoftwareCanvasBlend, FillsARectAsSdlFillsIt) {
    const BlendCase& c = GetParam();
    SurfacePtr expected = Filled(c.format, 40, 30, c.under);
    SurfacePtr actual = Filled(c.format, 40, 30, c.under);
    ASSERT_TRUE(expected && actual) << SDL_GetError();
    // After all the cuts, x 2 to 24 and y 4 to 19 are left to fill.
    const SDL_Rect rect{-5, 4, 30, 40};  // cut by the surface on two sides
    const SDL_Rect clip{2, 0, 100, 20};  // and by the clip on another

    WithSdl(expected.get(), [&](SDL_Renderer* renderer) {
        SDL_RenderSetClipRect(renderer, &clip);
        SDL_SetRenderDrawColor(renderer, c.color.r, c.color.g, c.color.b, c.color.a);
        SDL_RenderFillRect(renderer, &rect);
    });
    SoftwareCanvas(actual.get()).FillRect(rect, c.color, clip);

    EXPECT_EQ(FirstDifference(*expected, *actual), "");
}

// A vertical gradient over every coverage value gives each row the blend of a plain mask in
// that row's colour (each channel the command's times the gradient's, taken to a byte).
TEST_P(SoftwareCanvasBlend, ShadesAMaskRowByRowAlongAVerticalGradient) {
    const BlendCase& c = GetParam();
    CoverageMask mask;
    mask.width = 256;
    mask.height = 6;
    // Even rows rise from 0 to 255 and odd rows fall, so neighbouring rows differ in coverage as
    // well as in colour.
    for (int row = 0; row < mask.height; ++row)
        for (int i = 0; i < 256; ++i)
            mask.alpha.push_back(static_cast<std::uint8_t>(row % 2 == 0 ? i : 255 - i));
    const SDL_Rect clip{7, 0, 240, 10};
    const Color color{c.color.r / 255.0f, c.color.g / 255.0f, c.color.b / 255.0f,
                      c.color.a / 255.0f};
    const float groupAlpha = 0.8f;
    // Both ends share x 40, so the colour changes only with y. The mask is drawn at y 2, which
    // puts its row centres at 2.5 to 7.5; the last one lies beyond the gradient's end at 7.
    const Render::LinearGradient gradient{
        {40.0f, 1.0f}, {40.0f, 7.0f}, Color{1.0f, 0.2f, 0.6f, 1.0f}, Color{0.1f, 0.9f, 0.4f, 0.3f}};
    SurfacePtr expected = Filled(c.format, 300, 10, c.under);
    SurfacePtr actual = Filled(c.format, 300, 10, c.under);
    ASSERT_TRUE(expected && actual) << SDL_GetError();

    // Rounds to the nearest byte, so 0.5 gives 127.5 and then 128. The negated test also sends a
    // NaN to 0, which a plain comparison with zero would let through.
    const auto byte = [](float channel) {
        if (!(channel > 0.0f)) return Uint8{0};
        if (channel >= 1.0f) return Uint8{255};
        return static_cast<Uint8>(std::lround(channel * 255.0f));
    };
    // The reference is drawn by the canvas itself, so this test relies on FillMask being right,
    // which the tests above compare with SDL.
    SoftwareCanvas reference(expected.get());
    for (int row = 0; row < mask.height; ++row) {
        CoverageMask line;
        // Keeps the row's place, so that all the one-row masks can be drawn at the same position
        // 3,2.
        line.y = row;
        line.width = mask.width;
        line.height = 1;
        line.alpha.assign(mask.alpha.begin() + row * 256, mask.alpha.begin() + (row + 1) * 256);
        // Sampled at the centre of the row on the surface, not in the mask. The x value does not
        // matter along a vertical gradient.
        const Color shade = gradient.At({0.0f, static_cast<float>(2 + row) + 0.5f});
        // Multiplied as floats and rounded once at the end. Rounding the colour, the gradient or
        // the group alpha on its own first could shift a channel by one, and the comparison allows
        // no difference.
        const SDL_Color rowColor{byte(color.r * shade.r), byte(color.g * shade.g),
                                 byte(color.b * shade.b), byte(color.a * shade.a * groupAlpha)};
        reference.FillMask(line, RowsOf(line), 3, 2, rowColor, clip);
    }
    SoftwareCanvas(actual.get())
        .FillMaskGradient(mask, RowsOf(mask), 3, 2, color, groupAlpha, gradient, clip);

    EXPECT_EQ(FirstDifference(*expected, *actual), "");
}

// The cases vary what changes the blending arithmetic: opaque, partial and almost clear colours,
// both channel orders, and backgrounds with no alpha channel, with alpha 100 and with alpha 0. At
// alpha 3, rounding decides nearly everything: coverage 20 gives 3 * 20 / 255, well below one.
INSTANTIATE_TEST_SUITE_P(
    Colours, SoftwareCanvasBlend,
    ::testing::Values(
        BlendCase{
            "OpaqueGoldOnSlate", SDL_PIXELFORMAT_RGB888, {255, 200, 60, 255}, {44, 48, 66, 255}},
        BlendCase{
            "HalfOrangeOnSlate", SDL_PIXELFORMAT_RGB888, {255, 120, 40, 153}, {44, 48, 66, 255}},
        BlendCase{"FaintWhiteOnBlack", SDL_PIXELFORMAT_RGB888, {255, 255, 255, 3}, {0, 0, 0, 255}},
        BlendCase{"BlackOnWhite", SDL_PIXELFORMAT_RGB888, {0, 0, 0, 200}, {255, 255, 255, 255}},
        BlendCase{
            "OpaqueOnBgrOrder", SDL_PIXELFORMAT_BGR888, {10, 130, 250, 255}, {200, 100, 0, 255}},
        BlendCase{"HalfOnAnAlphaChannel",
                  SDL_PIXELFORMAT_ARGB8888,
                  {90, 200, 120, 128},
                  {30, 60, 90, 100}},
        BlendCase{"OpaqueOnAnAlphaChannel",
                  SDL_PIXELFORMAT_ABGR8888,
                  {90, 200, 120, 255},
                  {30, 60, 90, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Having 32 bits per pixel is not enough: ARGB2101010 has them but splits them unevenly. RGB24 has
// eight-bit channels but only three bytes per pixel. RGB888, despite its name, takes four bytes
// with one unused, so it is accepted.
TEST(SoftwareCanvas, TakesOnlySurfacesOfFourEightBitChannels) {
    struct Case {
        Uint32 format;
        bool supported;
    };
    for (const Case c :
         {Case{SDL_PIXELFORMAT_RGB888, true}, Case{SDL_PIXELFORMAT_ARGB8888, true},
          Case{SDL_PIXELFORMAT_ABGR8888, true}, Case{SDL_PIXELFORMAT_RGB565, false},
          Case{SDL_PIXELFORMAT_ARGB2101010, false}, Case{SDL_PIXELFORMAT_RGB24, false}}) {
        SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, c.format), &SDL_FreeSurface);
        ASSERT_TRUE(surface) << SDL_GetPixelFormatName(c.format) << ": " << SDL_GetError();
        EXPECT_EQ(SoftwareCanvas::Supports(surface.get()), c.supported)
            << SDL_GetPixelFormatName(c.format);
    }
    EXPECT_FALSE(SoftwareCanvas::Supports(nullptr));
}

// A mask given row by row in `alpha`, and the rows expected from it. The length of `alpha` must be
// a multiple of `width`, because the test derives the height from the two.
struct RowsCase {
    const char* name;
    int width;
    std::vector<std::uint8_t> alpha;
    std::vector<MaskRow> rows;
};

std::ostream& operator<<(std::ostream& os, const RowsCase& c) { return os << c.name; }

class MaskRowsOf : public ::testing::TestWithParam<RowsCase> {};

TEST_P(MaskRowsOf, BoundTheCoverageAndItsLongestFullRun) {
    const RowsCase& c = GetParam();
    CoverageMask mask;
    mask.width = c.width;
    mask.height = static_cast<int>(c.alpha.size()) / c.width;
    mask.alpha = c.alpha;
    const MaskRows rows = RowsOf(mask);
    // Stops here when the counts differ, since the loop below indexes both lists together.
    ASSERT_EQ(rows.size(), c.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row, c.rows[i].row) << "row " << i;
        EXPECT_EQ(rows[i].begin, c.rows[i].begin) << "row " << i;
        EXPECT_EQ(rows[i].fullBegin, c.rows[i].fullBegin) << "row " << i;
        EXPECT_EQ(rows[i].fullEnd, c.rows[i].fullEnd) << "row " << i;
        EXPECT_EQ(rows[i].end, c.rows[i].end) << "row " << i;
    }
}

// The ranges are half-open. In EdgeFullEdge, 0, 40, 255, 255, 1 has coverage from 1 to 5 and its
// full run from 2 to 4. Without a full pixel, the run is empty and sits at the row's beginning, as
// in 1, 1. A zero between covered pixels stays inside the range, and of equal runs the first is
// taken. Rows without coverage are dropped, so the remaining ones carry their own row number.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskRowsOf,
    ::testing::Values(
        RowsCase{"Empty", 3, {0, 0, 0, 0, 0, 0}, {}},
        RowsCase{"EdgeFullEdge", 5, {0, 40, 255, 255, 1}, {{0, 1, 2, 4, 5}}},
        RowsCase{"NoFullPixel", 4, {0, 9, 0, 200}, {{0, 1, 1, 1, 4}}},
        RowsCase{"LongestFullRunWins", 8, {255, 0, 255, 255, 255, 7, 255, 255}, {{0, 0, 2, 5, 8}}},
        RowsCase{"FirstOfEqualRuns", 5, {255, 255, 3, 255, 255}, {{0, 0, 0, 2, 5}}},
        RowsCase{"EmptyRowsLeftOut", 2, {0, 0, 255, 9, 0, 0}, {{1, 0, 0, 1, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A polygon's coverage at each pixel centre: half a pixel less its signed distance to the
// nearest edge (negative inside), cut to 0..1, from every edge of the polygon.
std::uint8_t PolygonCoverage(const std::vector<Vector2>& points, Vector2 p) {
    float nearestSquared = std::numeric_limits<float>::infinity();
    bool inside = false;
    // `j` trails `i` and starts at the last point, so the first pass handles the edge that closes
    // the polygon.
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i];
        const Vector2 b = points[j];
        const Vector2 ab = b - a;
        const float lengthSquared = ab.LengthSquared();
        // The position along the edge of the point nearest to `p`, held to 0..1 so that it stays
        // between the end points. Two equal points make an edge of length zero, which is treated
        // as a point instead of dividing by zero.
        const float t = std::clamp(
            lengthSquared > 0 ? Vector2::Dot(p - a, ab) / lengthSquared : 0.0f, 0.0f, 1.0f);
        nearestSquared = std::min(nearestSquared, (p - (a + ab * t)).LengthSquared());
        // Counts edges crossed to the right of `p`, each one flipping the result, which is the
        // even-odd rule. Using the same strict comparison for both ends counts a shared corner
        // once and skips horizontal edges, so the division never meets a zero height.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    const float nearest = std::min(std::sqrt(nearestSquared), 1e9f);
    // A centre exactly on an edge gets 0.5, which is 127.5 and rounds to 128; one 0.25 inside gets
    // 0.75 and so 191. The test compares bytes exactly, so the order of operations and the float
    // and double steps matter.
    const float coverage = std::clamp(0.5f - (inside ? -nearest : nearest), 0.0f, 1.0f);
    return coverage > 0.0f ? static_cast<std::uint8_t>(
                                 static_cast<int>(static_cast<double>(coverage * 255.0f) + 0.5))
                           : std::uint8_t{0};
}

struct PolygonCase {
    const char* name;
    std::vector<Vector2> points;
};

std::ostream& operator<<(std::ostream& os, const PolygonCase& c) { return os << c.name; }

// The points go once round without repeating the first at the end, since the polygon closes
// itself.
std::vector<Vector2> Ellipse(Vector2 centre, float rx, float ry, int count) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        points.push_back({centre.x + rx * std::cos(angle), centre.y + ry * std::sin(angle)});
    }
    return points;
}

class PolygonMask : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(PolygonMask, CoversEachPixelByItsDistanceToTheNearestEdge) {
    const std::vector<Vector2>& points = GetParam().points;
    const CoverageMask mask = RasterizeShape(Render::FilledPolygon{points});
    // An empty mask would let the loops below pass without checking a pixel.
    ASSERT_GT(mask.width, 0);
    int partial = 0;
    for (int row = 0; row < mask.height; ++row)
        for (int column = 0; column < mask.width; ++column) {
            // The mask's indices start at its own corner, so its position is added to get back to
            // the polygon's coordinates; the half moves to the pixel's centre.
            const Vector2 centre{static_cast<float>(mask.x + column) + 0.5f,
                                 static_cast<float>(mask.y + row) + 0.5f};
            const std::uint8_t expected = PolygonCoverage(points, centre);
            const std::uint8_t actual =
                mask.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                           static_cast<std::size_t>(column)];
            if (expected != 0 && expected != 255) ++partial;
            ASSERT_EQ(actual, expected) << "pixel " << column << "," << row;
        }
    // Guards against a shape that yields only empty and full pixels, which would leave the soft
    // edges untested.
    EXPECT_GT(partial, 0);
}

// The shapes aim at where a shortcut could go wrong: many short edges, narrow notches where
// several edges are near one pixel, a sliver with hardly any inside, and an outline that crosses
// itself. By the even-odd rule the last one fills its left and right triangles and leaves the top
// and bottom ones empty.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PolygonMask,
    ::testing::Values(
        PolygonCase{"FlatEllipseOfManyPoints", Ellipse({20.3f, 11.7f}, 17.5f, 8.25f, 48)},
        PolygonCase{"ConcaveBlades",
                    {{2.0f, 12.0f},
                     {3.1f, 2.5f},
                     {5.2f, 10.0f},
                     {7.0f, 0.6f},
                     {9.1f, 10.2f},
                     {11.4f, 3.3f},
                     {13.0f, 12.0f}}},
        PolygonCase{"SliverThinnerThanAPixel", {{1.0f, 1.0f}, {30.0f, 4.0f}, {1.2f, 1.6f}}},
        PolygonCase{"SelfCrossing", {{0.5f, 0.5f}, {12.5f, 9.25f}, {12.5f, 0.5f}, {0.5f, 9.25f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A rectangle's coverage at each pixel centre: half a pixel less its signed distance to the
// rectangle with rounded corners (the radius at most half the shorter side).
std::uint8_t BoxCoverage(const Render::Rect& rect, float radius, Vector2 p) {
    // A radius of 30 on an 8 by 20 box becomes 4, and a negative one becomes 0, which gives square
    // corners.
    radius = std::clamp(radius, 0.0f, std::min(rect.width, rect.height) * 0.5f);
    // How far the centre lies beyond the box shrunk by the radius on all sides. The absolute value
    // folds the four corners into one.
    const float qx = std::abs(p.x - (rect.x + rect.width * 0.5f)) - (rect.width * 0.5f - radius);
    const float qy = std::abs(p.y - (rect.y + rect.height * 0.5f)) - (rect.height * 0.5f - radius);
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    // The root measures distance outside the shrunk box and the minimum term depth inside it; one
    // of them is always zero. For WidePanel, the centre 0.5,5.5 gives qx 3.5 and qy -0.75, so the
    // distance is 3.5 - 3.5 = 0 and the coverage byte is 128.
    const float distance = std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    const float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return coverage > 0.0f ? static_cast<std::uint8_t>(
                                 static_cast<int>(static_cast<double>(coverage * 255.0f) + 0.5))
                           : std::uint8_t{0};
}

struct BoxCase {
    const char* name;
    Render::FilledRect rect;
};

std::ostream& operator<<(std::ostream& os, const BoxCase& c) { return os << c.name; }

// Compares rasterized boxes with BoxCoverage, pixel by pixel and without tolerance.
class RoundedBoxMask : public ::testing::TestWithParam<BoxCase> {};

TEST_P(RoundedBoxMask, CoversEachPixelByItsDistanceToTheBox) {
    const Render::FilledRect& box = GetParam().rect;
    const CoverageMask mask = RasterizeShape(box);
    ASSERT_GT(mask.width, 0);
    for (int row = 0; row < mask.height; ++row)
        for (int column = 0; column < mask.width; ++column) {
            const Vector2 centre{static_cast<float>(mask.x + column) + 0.5f,
                                 static_cast<float>(mask.y + row) + 0.5f};
            ASSERT_EQ(
                mask.alpha[static_cast<std::size_t>(row) * static_cast<std::size_t>(mask.width) +
                           static_cast<std::size_t>(column)],
                BoxCoverage(box.rect, box.cornerRadius, centre))
                << "pixel " << column << "," << row;
        }
}

// Kept apart from the cases below because BoxCoverage cannot judge a negative side: its clamp
// needs an upper bound that is not below zero.
TEST(RoundedBoxMask, ABoxWithoutAreaCoversNothing) {
    EXPECT_TRUE(RasterizeShape(Render::FilledRect{{3.0f, 4.0f, -5.0f, 6.0f}, 2.0f}).alpha.empty());
    EXPECT_TRUE(
        RasterizeShape(Render::OutlinedRect{{3.0f, 4.0f, 5.0f, 0.0f}, 1.0f, 2.0f}).alpha.empty());
}

// The first box has a radius of half its side and is therefore a disc, placed off the pixel grid.
// The last two go through both ends of the radius clamp.
INSTANTIATE_TEST_SUITE_P(
    Shapes, RoundedBoxMask,
    ::testing::Values(BoxCase{"TokenBetweenPixels", {{3.3f, 2.71f, 22.0f, 22.0f}, 11.0f}},
                      BoxCase{"WidePanel", {{0.5f, 1.25f, 40.0f, 9.0f}, 3.5f}},
                      BoxCase{"RadiusPastHalfTheSide", {{1.0f, 1.0f, 8.0f, 20.0f}, 30.0f}},
                      BoxCase{"NegativeRadius", {{2.2f, 0.9f, 7.0f, 5.0f}, -2.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Qor::Platform::Sdl
