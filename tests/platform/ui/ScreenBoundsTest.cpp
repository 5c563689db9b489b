/*
 * Checks that mapping a local rectangle through an affine transform gives the upright screen
 * rectangle enclosing it.
 */
#include "platform/ui/Detail/ScreenBounds.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Qor::Platform::UI::Detail {
namespace {

TEST(ScreenBoundsTest, FlipsALocalRectangleOntoTheScreen) {
    // A canvas root map: scale 2, y turned downwards, origin at the centre of an 800x600 screen.
    const Affine2D toScreen{2, 0, 0, -2, 400, 300};
    EXPECT_EQ(ScreenBounds(toScreen, {-10, 5, 20, 15}), (Render::Rect{380, 260, 40, 30}));
}

TEST(ScreenBoundsTest, AQuarterTurnSwapsWidthAndHeightExactly) {
    // The right factor applies first, so (x, y) lands at (100 - y, 100 - x).
    const Affine2D toScreen =
        Affine2D::Scale({1, -1}) * Affine2D::TranslateRotateScale({100, -100}, 90, {1, 1});
    EXPECT_EQ(ScreenBounds(toScreen, {0, 0, 40, 10}), (Render::Rect{90, 60, 10, 40}));
}

TEST(ScreenBoundsTest, CoversAllFourCornersWhenTurnedOtherwise) {
    // Two opposite corners both land on x = 0, so using just those would give no width.
    const Affine2D toScreen = Affine2D::Rotation(45);
    const Render::Rect bounds = ScreenBounds(toScreen, {0, 0, 2, 2});
    const float diagonal = 2.0f * std::sqrt(2.0f);
    EXPECT_NEAR(bounds.x, -diagonal / 2.0f, 1e-5f);
    EXPECT_NEAR(bounds.y, 0.0f, 1e-5f);
    EXPECT_NEAR(bounds.width, diagonal, 1e-5f);
    EXPECT_NEAR(bounds.height, diagonal, 1e-5f);
}

}  // namespace
}  // namespace Qor::Platform::UI::Detail
