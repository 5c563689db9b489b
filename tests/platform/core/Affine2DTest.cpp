/*
 * Checks 2D affine transforms: how they are built, combined, applied to points and vectors,
 * inverted and classified. Products apply the right operand first, so a parent times a child's
 * placement takes the child's coordinates to the parent's space. Results that can be exact, such
 * as whole quarter turns, are compared exactly, and the rest with a small tolerance. Scales that
 * collapse, overflow or are not numbers must yield no inverse.
 */
#include "platform/core/Affine2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Qor::Platform {
namespace {

TEST(Affine2DTest, ComposesLikeFunctionApplication) {
    const Affine2D move = Affine2D::Translation({3, -1});
    const Affine2D turn = Affine2D::Rotation(90);
    const Vector2 p{2, 0};
    EXPECT_EQ((move * turn).Apply(p), move.Apply(turn.Apply(p)));
    // The turn comes first: (2, 0) becomes (0, 2), and the move then gives (3, 1). In the other
    // order the move gives (5, -1), which turns into (1, 5).
    EXPECT_EQ((move * turn).Apply(p), (Vector2{3, 1}));
    EXPECT_EQ((turn * move).Apply(p), (Vector2{1, 5}));
}

TEST(Affine2DTest, ParentTimesPlacementMapsAChildPoint) {
    // A parent that flips y (screen space) holding a child placed at (10, 20), scaled by 2.
    const Affine2D parent{1, 0, 0, -1, 100, 50};
    const Affine2D child = Affine2D::TranslateRotateScale({10, 20}, 0, {2, 2});
    // The child maps (1, 1) to (12, 22); the parent then gives x = 100 + 12 = 112 and y = 50 - 22
    // = 28.
    EXPECT_EQ((parent * child).Apply({1, 1}), (Vector2{112, 28}));
    // A vector is a direction, so both translations drop out and only scale and flip remain.
    EXPECT_EQ((parent * child).ApplyVector({1, 1}), (Vector2{2, -2}));
}

struct QuarterTurnCase {
    float degrees;
    Vector2 xAxis;  // where (1, 0) goes, exactly
};

class Affine2DQuarterTurn : public ::testing::TestWithParam<QuarterTurnCase> {};

TEST_P(Affine2DQuarterTurn, IsExactAndKeepsRectanglesRectangles) {
    const auto& c = GetParam();
    const Affine2D m = Affine2D::TranslateRotateScale({5, -3}, c.degrees, {2, 3});
    // Compared without tolerance: a sine or cosine taken from a rounded angle in radians can leave
    // a tiny remainder, which would break this and the axis-aligned check below.
    EXPECT_EQ(m.ApplyVector({1, 0}), c.xAxis * 2.0f);
    // The y axis is the x axis turned by another 90 degrees, (x, y) to (-y, x), with its own scale
    // of 3.
    EXPECT_EQ(m.ApplyVector({0, 1}), (Vector2{-c.xAxis.y, c.xAxis.x}) * 3.0f);
    EXPECT_EQ(m.Apply({0, 0}), (Vector2{5, -3}));
    EXPECT_TRUE(m.IsAxisAligned());
    EXPECT_FALSE(m.IsMirrored());
}

// Negative angles and those beyond a full turn must be just as exact: 450 equals 90 and -90 equals
// 270.
INSTANTIATE_TEST_SUITE_P(WholeTurns, Affine2DQuarterTurn,
                         ::testing::Values(QuarterTurnCase{0, {1, 0}}, QuarterTurnCase{90, {0, 1}},
                                           QuarterTurnCase{180, {-1, 0}},
                                           QuarterTurnCase{270, {0, -1}},
                                           QuarterTurnCase{-90, {0, -1}},
                                           QuarterTurnCase{450, {0, 1}},
                                           QuarterTurnCase{-720, {1, 0}}));

TEST(Affine2DTest, OtherTurnsAreNotAxisAligned) {
    EXPECT_FALSE(Affine2D::Rotation(45).IsAxisAligned());
    // Close to a quarter turn is not enough; the angle must not be rounded to one.
    EXPECT_FALSE(Affine2D::Rotation(89.5f).IsAxisAligned());
    EXPECT_TRUE(Affine2D::Scale({-2, 3}).IsAxisAligned());
}

TEST(Affine2DTest, InverseUndoesAndCollapsedHasNone) {
    // Combines a move, a turn, a mirror and uneven scales, so that each part has to be undone.
    const Affine2D m = Affine2D::TranslateRotateScale({4, 5}, 30, {-2, 0.5f});
    const auto inverse = m.Inverse();
    ASSERT_TRUE(inverse.has_value());
    const Vector2 back = inverse->Apply(m.Apply({1.5f, -2}));
    EXPECT_NEAR(back.x, 1.5f, 1e-5f);
    EXPECT_NEAR(back.y, -2.0f, 1e-5f);
    // A zero scale flattens the plane onto a line, so the determinant is 0 and points cannot be
    // recovered.
    EXPECT_FALSE(Affine2D::Scale({0, 3}).Inverse().has_value());
    const float huge = std::numeric_limits<float>::max();
    EXPECT_FALSE(Affine2D::Scale({huge, huge}).Inverse().has_value());  // determinant overflows
    EXPECT_FALSE(Affine2D::Rotation(std::nanf("")).Inverse().has_value());
}

TEST(Affine2DTest, InverseOfAScreenMapIsExactForPowersOfTwo) {
    const Affine2D toScreen{2, 0, 0, -2, 400, 300};
    const auto toLocal = toScreen.Inverse();
    ASSERT_TRUE(toLocal.has_value());
    // Solving x' = 2x + 400 gives x = 0.5x' - 200, and y' = -2y + 300 gives y = -0.5y' + 150.
    // Halves have exact binary forms, hence the exact comparison.
    EXPECT_EQ(*toLocal, (Affine2D{0.5f, 0, 0, -0.5f, -200, 150}));
}

TEST(Affine2DTest, MirroredWhenOneAxisFlips) {
    EXPECT_TRUE(Affine2D::Scale({-1, 1}).IsMirrored());
    EXPECT_TRUE(Affine2D::Scale({1, -1}).IsMirrored());
    EXPECT_FALSE(Affine2D::Scale({-1, -1}).IsMirrored());  // a half turn, not a mirror
    // The sign of the determinant tells a mirror: one flipped axis makes it negative, -2 * 3 = -6,
    // and two cancel out.
    EXPECT_EQ(Affine2D::Scale({-2, 3}).Determinant(), -6.0f);
}

TEST(Affine2DTest, AxisLengthsFollowTheAxesThroughTurns) {
    const Affine2D m = Affine2D::TranslateRotateScale({7, 7}, 30, {3, 4});
    EXPECT_NEAR(m.AxisLengthX(), 3.0f, 1e-5f);
    EXPECT_NEAR(m.AxisLengthY(), 4.0f, 1e-5f);  // the vertical scale whatever the turn
    EXPECT_NEAR(m.MaxAxisLength(), 4.0f, 1e-5f);
    // The geometric mean of both scales, sqrt(3 * 4), about 3.464.
    EXPECT_NEAR(m.MeanScale(), std::sqrt(12.0f), 1e-5f);
}

TEST(Affine2DTest, ConformalOnlyWithoutStretch) {
    // Mirroring is allowed, as both axes keep the same length and stay at right angles.
    EXPECT_TRUE(Affine2D::TranslateRotateScale({1, 2}, 37, {-3, 3}).IsConformal());
    EXPECT_FALSE(Affine2D::Scale({2, 1}).IsConformal());
    EXPECT_FALSE((Affine2D{1, 0, 0.5f, 1, 0, 0}).IsConformal());  // a shear
}

}  // namespace
}  // namespace Qor::Platform
