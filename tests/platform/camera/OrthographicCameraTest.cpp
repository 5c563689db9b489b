/*
 * Tests the camera's mapping between screen pixels, with their origin at the top left and y
 * pointing down, and world units with y pointing up. A table checks known point pairs in both
 * directions, and a random round trip checks that the two conversions undo each other. Other tests
 * follow the visible extent as screen and zoom change, the refusal of bad values, and the
 * projection setting, which leaves the conversions alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/camera/OrthographicCamera.h"
#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Camera {
namespace {

// One row serves both directions: screenPoint must map to worldPoint and back. The orthographic
// size is half of the visible height in world units.
struct ConversionCase {
    const char* name;
    ScreenSize screen;
    float orthographicSize;
    Vector2 position;
    Vector2 screenPoint;
    Vector2 worldPoint;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

// Each direction starts from the table's own value, not from the other's result, so two errors
// that cancel out cannot pass.
TEST_P(Conversions, MapScreenAndWorldOntoEachOther) {
    const auto& c = GetParam();
    const OrthographicCamera camera(c.orthographicSize, c.screen, c.position);
    const Vector2 world = camera.ScreenToWorld(c.screenPoint);
    EXPECT_NEAR(world.x, c.worldPoint.x, 1e-5f) << c.name;
    EXPECT_NEAR(world.y, c.worldPoint.y, 1e-5f) << c.name;
    const Vector2 screen = camera.WorldToScreen(c.worldPoint);
    // The pixel tolerance is wider than the one for world units because one unit spans up to 240
    // pixels here.
    EXPECT_NEAR(screen.x, c.screenPoint.x, 1e-3f) << c.name;
    EXPECT_NEAR(screen.y, c.screenPoint.y, 1e-3f) << c.name;
}

// Pixels per unit are the screen height divided by twice the orthographic size. In the lower right
// quarter case the point is 480 pixels right of the centre and 270 below it; at 100 pixels a unit
// that gives x = 10 + 4.8 = 14.8 and y = -4 - 2.7 = -6.7. Points off the screen are converted by
// the same rule, without clamping.
INSTANTIATE_TEST_SUITE_P(
    Screens, Conversions,
    ::testing::Values(
        // Portrait phone, 540 x 960, 10 units high: 96 pixels a unit, 5.625 units wide.
        ConversionCase{"portrait centre", {540, 960}, 5, {0, 0}, {270, 480}, {0, 0}},
        ConversionCase{"portrait top-left", {540, 960}, 5, {0, 0}, {0, 0}, {-2.8125f, 5}},
        ConversionCase{"portrait top-right", {540, 960}, 5, {0, 0}, {540, 0}, {2.8125f, 5}},
        ConversionCase{"portrait bottom-left", {540, 960}, 5, {0, 0}, {0, 960}, {-2.8125f, -5}},
        ConversionCase{"portrait bottom-right", {540, 960}, 5, {0, 0}, {540, 960}, {2.8125f, -5}},
        ConversionCase{"portrait pixel centre",
                       {540, 960},
                       5,
                       {0, 0},
                       {0.5f, 0.5f},
                       {-2.8125f + 0.5f / 96, 5 - 0.5f / 96}},
        ConversionCase{"portrait off screen", {540, 960}, 5, {0, 0}, {-270, 1440}, {-5.625f, -10}},
        // Landscape desktop, 1920 x 1080, 10.8 units high: 100 pixels a unit, camera moved.
        ConversionCase{"landscape centre", {1920, 1080}, 5.4f, {10, -4}, {960, 540}, {10, -4}},
        ConversionCase{"landscape top-left", {1920, 1080}, 5.4f, {10, -4}, {0, 0}, {0.4f, 1.4f}},
        ConversionCase{
            "landscape bottom-right", {1920, 1080}, 5.4f, {10, -4}, {1920, 1080}, {19.6f, -9.4f}},
        ConversionCase{"landscape lower right quarter",
                       {1920, 1080},
                       5.4f,
                       {10, -4},
                       {1440, 810},
                       {14.8f, -6.7f}},
        // Tall phone, 1080 x 2400: 240 pixels a unit.
        ConversionCase{"tall top-left", {1080, 2400}, 5, {-3, 2}, {0, 0}, {-5.25f, 7}},
        ConversionCase{
            "tall middle of the right edge", {1080, 2400}, 5, {-3, 2}, {1080, 1200}, {-0.75f, 2}},
        // The smallest screen.
        ConversionCase{"one pixel, top-left", {1, 1}, 1, {0, 0}, {0, 0}, {-1, 1}},
        ConversionCase{"one pixel, bottom-right", {1, 1}, 1, {0, 0}, {1, 1}, {1, -1}},
        ConversionCase{"one pixel, centre", {1, 1}, 1, {0, 0}, {0.5f, 0.5f}, {0, 0}}));

TEST(OrthographicCamera, DerivesItsExtentFromTheScreen) {
    OrthographicCamera camera(5, {540, 960});
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    // The height is 2 * 5 = 10 and the width is that times the aspect, 10 * 0.5625 = 5.625.
    EXPECT_EQ(camera.VisibleSize(), (Vector2{5.625f, 10}));
    EXPECT_FLOAT_EQ(camera.PixelsPerUnit(), 96);
    // A wider window shows more of the world's width, the same height.
    camera.SetScreenSize({1080, 960});
    // The height depends only on the orthographic size; the new aspect of 1.125 makes the width
    // 11.25.
    EXPECT_EQ(camera.VisibleSize(), (Vector2{11.25f, 10}));
    EXPECT_EQ(camera.ScreenToWorld({0, 0}), (Vector2{-5.625f, 5}));
    // Zooming out doubles what is seen.
    camera.SetOrthographicSize(10);
    EXPECT_EQ(camera.ScreenToWorld({0, 0}), (Vector2{-11.25f, 10}));
}

TEST(OrthographicCamera, RoundTripsPointsWithinFloatRounding) {
    const OrthographicCamera camera(7.3f, {1366, 768}, {123.25f, -48.5f});
    // The fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 random(5);
    // Reaches past the 1366 x 768 screen on all sides, since points outside it must survive the
    // trip too.
    std::uniform_real_distribution<float> coordinate(-500.0f, 2000.0f);
    for (int i = 0; i < 1000; ++i) {
        const Vector2 screen{coordinate(random), coordinate(random)};
        const Vector2 back = camera.WorldToScreen(camera.ScreenToWorld(screen));
        // Floats near 2000 are about 0.00012 apart, so this allows some sixteen rounding steps on
        // the largest coordinates.
        EXPECT_NEAR(back.x, screen.x, 2e-3f);
        EXPECT_NEAR(back.y, screen.y, 2e-3f);
    }
}

TEST(OrthographicCamera, RefusesBadValuesAndKeepsItsOwn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_THROW_MESSAGE(OrthographicCamera(0.0f), ArgumentOutOfRangeException,
                         "The orthographic size must be a finite number above 0");
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_THROW_MESSAGE((OrthographicCamera{5, {0, 960}}), ArgumentOutOfRangeException,
                         "The screen must be at least 1 x 1 pixels");
    EXPECT_THROW_MESSAGE((OrthographicCamera{5, {540, 960}, {nan, 0}}), ArgumentException,
                         "The camera position must have finite coordinates");
    OrthographicCamera camera(5, {540, 960}, {1, 2});
    EXPECT_THROW_MESSAGE(camera.SetOrthographicSize(-1), ArgumentOutOfRangeException,
                         "The orthographic size must be a finite number above 0");
    EXPECT_THROW_MESSAGE(camera.SetOrthographicSize(infinity), ArgumentOutOfRangeException,
                         "The orthographic size must be a finite number above 0");
    // NaN needs its own case because each ordered comparison with it is false, so a bare test for
    // `<= 0` would let it through.
    EXPECT_THROW_MESSAGE(camera.SetOrthographicSize(nan), ArgumentOutOfRangeException,
                         "The orthographic size must be a finite number above 0");
    EXPECT_THROW_MESSAGE(camera.SetScreenSize(ScreenSize{540, -1}), ArgumentOutOfRangeException,
                         "The screen must be at least 1 x 1 pixels");
    EXPECT_THROW_MESSAGE(camera.SetPosition(Vector2{0, infinity}), ArgumentException,
                         "The camera position must have finite coordinates");
    // None of the refused setters may have changed anything: all three values are still those from
    // the constructor.
    EXPECT_EQ(camera.OrthographicSize(), 5.0f);
    EXPECT_EQ(camera.Screen(), (ScreenSize{540, 960}));
    EXPECT_EQ(camera.Position(), (Vector2{1, 2}));
}

// The projection is a stored setting that can be switched and switched back. The converted point
// is the camera's own position, so it must land on the screen's centre, (270, 480), even while the
// setting says perspective.
TEST(OrthographicCamera, IsOrthographicUntilAnotherProjectionIsSet) {
    OrthographicCamera camera(5, {540, 960}, {1, 2});
    EXPECT_EQ(camera.Projection(), CameraProjection::Orthographic);
    EXPECT_TRUE(camera.IsOrthographic());

    camera.SetProjection(CameraProjection::Perspective);

    EXPECT_FALSE(camera.IsOrthographic());
    // The conversions stay orthographic.
    EXPECT_EQ(camera.WorldToScreen({1, 2}), (Vector2{270, 480}));
    camera.SetProjection(CameraProjection::Orthographic);
    EXPECT_TRUE(camera.IsOrthographic());
}

}  // namespace
}  // namespace Qor::Platform::Camera
