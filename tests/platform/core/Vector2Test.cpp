/*
 * Checks two-component vector arithmetic, lengths and normalization with exact float comparison,
 * which works because the inputs are mostly small binary fractions.
 */
#include "platform/core/Vector2.h"

#include <gtest/gtest.h>

#include <limits>

namespace Qor::Platform {
namespace {

TEST(Vector2, ArithmeticIsComponentWise) {
    const Vector2 a{1.5f, -2.0f};
    const Vector2 b{0.25f, 4.0f};
    EXPECT_EQ(a + b, (Vector2{1.75f, 2.0f}));
    EXPECT_EQ(a - b, (Vector2{1.25f, -6.0f}));
    EXPECT_EQ(-a, (Vector2{-1.5f, 2.0f}));
    EXPECT_EQ(a * 2.0f, (Vector2{3.0f, -4.0f}));
    EXPECT_EQ(2.0f * a, (Vector2{3.0f, -4.0f}));
    EXPECT_EQ(b / 4.0f, (Vector2{0.0625f, 1.0f}));
    // The compound operators run in sequence on one value: (1.75, 2), then (0.75, 1), then (3, 4),
    // and finally (1.5, 2).
    Vector2 c = a;
    c += b;
    c -= Vector2{1.0f, 1.0f};
    c *= 4.0f;
    c /= 2.0f;
    EXPECT_EQ(c, (Vector2{1.5f, 2.0f}));
    EXPECT_EQ(Vector2{}, (Vector2{0.0f, 0.0f}));
    EXPECT_NE(a, b);
}

TEST(Vector2, LengthsAndDot) {
    EXPECT_EQ((Vector2{3.0f, -4.0f}).LengthSquared(), 25.0f);
    EXPECT_EQ((Vector2{3.0f, -4.0f}).Length(), 5.0f);
    EXPECT_EQ(Vector2::Dot({1.0f, 2.0f}, {3.0f, -4.0f}), -5.0f);
    // Fails at compile time if Dot stops being usable in constant expressions.
    static_assert(Vector2::Dot({1.0f, 0.0f}, {0.0f, 1.0f}) == 0.0f);
}

TEST(Vector2, NormalizedHasLengthOneAndKeepsZero) {
    EXPECT_EQ((Vector2{0.0f, -2.5f}).Normalized(), (Vector2{0.0f, -1.0f}));
    EXPECT_EQ((Vector2{3.0f, 4.0f}).Normalized(), (Vector2{0.6f, 0.8f}));
    EXPECT_EQ(Vector2{}.Normalized(), Vector2{});
    // Squaring the smallest positive float gives zero, so this nonzero vector has a computed
    // length of zero and must normalize like the zero vector, without dividing by it.
    const float tiny = std::numeric_limits<float>::denorm_min();
    EXPECT_EQ((Vector2{tiny, tiny}).Normalized(), Vector2{}) << "a length that underflows to zero";
}

}  // namespace
}  // namespace Qor::Platform
