/*
 * Checks three-component vector arithmetic, conversion to and from two components, normalization
 * and interpolation, again with exact comparison.
 */
#include "platform/core/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Qor::Platform {
namespace {

TEST(Vector3, ArithmeticIsComponentWise) {
    const Vector3 a{1.5f, -2.0f, 0.5f};
    const Vector3 b{0.25f, 4.0f, -1.0f};
    EXPECT_EQ(a + b, (Vector3{1.75f, 2.0f, -0.5f}));
    EXPECT_EQ(a - b, (Vector3{1.25f, -6.0f, 1.5f}));
    EXPECT_EQ(-a, (Vector3{-1.5f, 2.0f, -0.5f}));
    EXPECT_EQ(a * 2.0f, (Vector3{3.0f, -4.0f, 1.0f}));
    EXPECT_EQ(2.0f * a, a * 2.0f);
    EXPECT_EQ(b / 4.0f, (Vector3{0.0625f, 1.0f, -0.25f}));
    EXPECT_EQ(Vector3::Uniform(1.4f), (Vector3{1.4f, 1.4f, 1.4f}));
    // Widening fills the third component with zero, and narrowing below simply drops it.
    EXPECT_EQ(Vector3::FromVector2({3.0f, 4.0f}), (Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(a.ToVector2(), (Vector2{1.5f, -2.0f}));
}

TEST(Vector3, LengthDotAndNormalized) {
    EXPECT_EQ((Vector3{2.0f, 3.0f, 6.0f}).Length(), 7.0f);
    EXPECT_EQ(Vector3::Dot({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 6.0f}), 12.0f);
    EXPECT_EQ((Vector3{0.0f, 0.0f, -3.0f}).Normalized(), (Vector3{0.0f, 0.0f, -1.0f}));
    EXPECT_EQ(Vector3{}.Normalized(), Vector3{});
    // A NaN component makes the length NaN as well; the result must be the zero vector, so the NaN
    // does not spread.
    EXPECT_EQ((Vector3{NAN, 0.0f, 0.0f}).Normalized(), Vector3{});
}

TEST(Vector3, LerpIsExactAtBothEndsAndNotClamped) {
    const Vector3 a{0.1f, 0.2f, 0.3f};
    const Vector3 b{0.7f, -0.3f, 1.9f};
    EXPECT_EQ(Vector3::Lerp(a, b, 0.0f), a);
    // Exact equality matters here: computing a + (b - a) * t can miss b by a rounding error at t =
    // 1. Beyond 1 the line continues, so 2 at t = 1.5 becomes 3.
    EXPECT_EQ(Vector3::Lerp(a, b, 1.0f), b);
    EXPECT_EQ(Vector3::Lerp({0.0f, 0.0f, 0.0f}, {2.0f, 4.0f, -8.0f}, 1.5f),
              (Vector3{3.0f, 6.0f, -12.0f}));
}

}  // namespace
}  // namespace Qor::Platform
