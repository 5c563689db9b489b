/*
 * Exercises easing as a map from normalized time to progress, first for the built-in functions at
 * table points and at both ends, then for easings made from a curve or a custom function. The
 * curve also goes through a TweenRunner, which shows eased progress being applied to the range of
 * a tween.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationCurve.h"
#include "platform/tweens/Easing.h"
#include "platform/tweens/TweenRunner.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tweens {
namespace {

struct EaseCase {
    Ease ease;
    float t;
    float progress;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MapTimeToProgress) {
    const auto& c = GetParam();
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.progress, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(
    Points, EaseValues,
    ::testing::Values(
        EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
        EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
        EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
        EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
        EaseCase{Ease::InOutCubic, 0.75f, 0.9375f}, EaseCase{Ease::InSine, 0.5f, 0.29289322f},
        EaseCase{Ease::OutSine, 0.5f, 0.70710677f}, EaseCase{Ease::InOutSine, 0.25f, 0.14644662f},
        EaseCase{Ease::OutBounce, 0.5f, 0.765625f}, EaseCase{Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        EaseCase{Ease::InBack, 0.5f, -0.0876975f}, EaseCase{Ease::OutBack, 0.5f, 1.0876975f},
        EaseCase{Ease::OutElastic, 0.5f, 1.015625f}, EaseCase{Ease::OutQuad, -0.5f, 0.0f},
        EaseCase{Ease::OutQuad, 1.5f, 1.0f}, EaseCase{Ease::OutQuad, NAN, 0.0f}));

class EaseEnds : public ::testing::TestWithParam<Ease> {};

TEST_P(EaseEnds, AreExact) {
    // Compared without a tolerance, unlike the points above, because a rounding error at an end
    // could leave a tween just off its start or target value.
    EXPECT_EQ(Evaluate(GetParam(), 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(GetParam(), 1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(All, EaseEnds,
                         ::testing::Values(Ease::Linear, Ease::InQuad, Ease::OutQuad,
                                           Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
                                           Ease::InOutCubic, Ease::InSine, Ease::OutSine,
                                           Ease::InOutSine, Ease::InBack, Ease::OutBack,
                                           Ease::OutElastic, Ease::OutBounce));

TEST(Easing, OutBackOvershootsByAboutATenth) {
    float peak = 0.0f;
    // Steps of 0.001 are fine enough that the sampled peak differs from the true one by far less
    // than the tolerance.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, Evaluate(Ease::OutBack, static_cast<float>(i) / 1000.0f));
    EXPECT_NEAR(peak, 1.0998f, 1e-3f);
}

TEST(Easing, ACurveIsSampledAtTheNormalizedTime) {
    // A pop-up curve: 0 to 1 with a bump above 1 at 0.7.
    const Animation::AnimationCurve curve{
        {0.0f, 0.0f, 0.0f, 0.0f}, {0.7f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    const Easing easing = Easing::Curve(curve);
    EXPECT_EQ(easing.Evaluate(0.7f), 1.2f);
    TweenRunner runner;
    float scale = 0.0f;
    runner.FromTo(0.0f, 2.0f, 2.0f, [&](float v) { scale = v; }).SetEase(easing);
    // 1.4 s of 2 s is time 0.7, where the curve gives 1.2, so the value is 2 * 1.2 = 2.4, above
    // the end value of the tween.
    runner.Step(1.4f);
    EXPECT_FLOAT_EQ(scale, 2.4f);
    // Reaches the end, where the curve is 1, so the value must land on 2 exactly.
    runner.Step(0.6f);
    EXPECT_EQ(scale, 2.0f);
}

TEST(Easing, ACustomFunctionIsCalledAsItIs) {
    // The result 0.5 * 10 = 5 comes back as it is, which shows that progress from a custom
    // function is not clamped to 1.
    const Easing easing = Easing::Custom([](float t) { return t * 10.0f; });
    EXPECT_EQ(easing.Evaluate(0.5f), 5.0f);
    EXPECT_FALSE(easing.IsBuiltIn());
    // A null function is refused on creation, before it could fail in the middle of a tween.
    EXPECT_THROW_MESSAGE(Easing::Custom(nullptr), ArgumentNullException, "Value cannot be null.");
}

}  // namespace
}  // namespace Qor::Platform::Tweens
