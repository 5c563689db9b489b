/*
 * Checks tweens of colours and vectors, and the punch and shake effects that swing around a
 * resting value and return to it. Each test steps a runner and compares what the setter received.
 * Plain tweens are checked partway and at the end, while the effects are checked for bounds, an
 * exact return and, for shakes, repeatability by seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/tweens/TweenRunner.h"

namespace Qor::Platform::Tweens {
namespace {

TEST(ValueTweens, ColourFadesEveryChannel) {
    TweenRunner runner;
    Color color = Color::White;
    // Red shares its red channel with white, so after a quarter only green, blue and alpha have
    // dropped from 1 to 0.75.
    runner.FromTo(Color::White, Color::Red.WithAlpha(0.0f), 1.0f, [&](Color c) { color = c; });
    runner.Step(0.25f);
    EXPECT_EQ(color, (Color{1.0f, 0.75f, 0.75f, 0.75f}));
    runner.Step(0.75f);
    EXPECT_EQ(color, Color::Red.WithAlpha(0.0f));
}

TEST(ValueTweens, VectorsMoveAlongTheLineAndLandExactly) {
    TweenRunner runner;
    Vector2 flat{};
    Vector3 deep{};
    runner.FromTo(Vector2{0.1f, 0.2f}, Vector2{0.7f, -0.3f}, 0.5f, [&](Vector2 v) { flat = v; });
    runner.FromTo(Vector3{0.1f, 0.2f, 0.3f}, Vector3{-1.1f, 2.3f, 0.9f}, 0.5f,
                  [&](Vector3 v) { deep = v; });
    runner.Step(0.25f);
    EXPECT_FLOAT_EQ(flat.x, 0.4f);
    EXPECT_FLOAT_EQ(flat.y, -0.05f);
    EXPECT_FLOAT_EQ(deep.z, 0.6f);
    runner.Step(0.25f);
    // Compared exactly, unlike the halfway values: the last write must be the given end itself,
    // without rounding left over from the interpolation.
    EXPECT_EQ(flat, (Vector2{0.7f, -0.3f}));
    EXPECT_EQ(deep, (Vector3{-1.1f, 2.3f, 0.9f}));
}

TEST(ValueTweens, APunchSwingsAroundItsRestAndStopsThere) {
    for (const float elasticity : {1.0f, 0.0f}) {
        TweenRunner runner;
        float x = 5.0f;
        std::vector<float> values;
        // The getter returns the same x that the setter moves, so the rest value has to be taken
        // once; reading it again on each step would let the swings pile up.
        runner.Punch<float>([&] { return x; },
                            [&](float v) {
                                x = v;
                                values.push_back(v);
                            },
                            2.0f, 1.0f, 4, elasticity);
        // A hundred steps of 0.01 s fill the 1 s duration with one write each, and the last must
        // put back exactly 5.
        for (int i = 0; i < 100; ++i) runner.Step(0.01f);
        ASSERT_EQ(values.size(), 100u);
        EXPECT_EQ(values.back(), 5.0f);
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        EXPECT_GT(*high, 6.5f);  // the first swing goes most of the way towards +2
        EXPECT_LE(*high, 7.0f);
        if (elasticity == 0.0f) {
            EXPECT_GE(*low, 5.0f);  // never swings back past its rest
        } else {
            EXPECT_LT(*low, 4.0f);
        }
    }
}

TEST(ValueTweens, AShakeStaysInsideItsStrengthAndIsRepeatable) {
    // Builds a new runner for each call, so two runs can share nothing but the seed.
    auto shake = [](std::uint32_t seed) {
        TweenRunner runner;
        Vector3 position{1.0f, 1.0f, 0.0f};
        std::vector<Vector3> values;
        runner.Shake<Vector3>([&] { return position; },
                              [&](Vector3 v) {
                                  position = v;
                                  values.push_back(v);
                              },
                              ShakeSettings{{0.5f, 0.25f, 0.0f}, 0.5f, 8, true, seed});
        for (int i = 0; i < 50; ++i) runner.Step(0.01f);
        return values;
    };
    const auto values = shake(7);
    ASSERT_EQ(values.size(), 50u);
    EXPECT_EQ(values.back(), (Vector3{1.0f, 1.0f, 0.0f}));
    // Without this check a shake that stood still would pass all the bounds below.
    bool moved = false;
    for (const auto& v : values) {
        EXPECT_LE(std::fabs(v.x - 1.0f), 0.5f);
        EXPECT_LE(std::fabs(v.y - 1.0f), 0.25f);
        // The strength along z is 0, so that axis must not change at all.
        EXPECT_EQ(v.z, 0.0f);
        moved = moved || std::fabs(v.x - 1.0f) > 0.05f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(shake(7), values);
    EXPECT_NE(shake(8), values);
}

// Both shakes use the same settings with seed 0, and still must not move in step. Their getters
// return 0, so a and b are the bare offsets.
TEST(ValueTweens, ShakesOfOneRunnerDiffer) {
    TweenRunner runner;
    float a = 0.0f;
    float b = 0.0f;
    const ShakeSettings settings{{1.0f, 0.0f, 0.0f}, 1.0f, 10, false, 0};
    runner.Shake<float>([] { return 0.0f; }, [&](float v) { a = v; }, settings);
    runner.Shake<float>([] { return 0.0f; }, [&](float v) { b = v; }, settings);
    runner.Step(0.3f);
    EXPECT_NE(a, b);
}

}  // namespace
}  // namespace Qor::Platform::Tweens
