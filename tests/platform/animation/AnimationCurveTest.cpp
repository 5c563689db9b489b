/*
 * Checks how a curve keeps its keys and turns a time into a value. Keys are sorted by time, and
 * between two of them the value follows a cubic Hermite segment shaped by their tangents. A time
 * before the first or after the last key is first mapped into the span by the pre- or post-wrap
 * mode and then evaluated as usual.
 */
#include "platform/animation/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/Exceptions.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Animation {
namespace {

TEST(AnimationCurve, KeepsKeysInTimeOrderAndRefusesTwoAtOneTime) {
    AnimationCurve curve{{2.0f, 20.0f}, {0.0f, 0.0f}, {1.0f, 10.0f}};
    ASSERT_EQ(curve.KeyCount(), 3);
    EXPECT_EQ(curve.Keys()[0].time, 0.0f);
    EXPECT_EQ(curve.Keys()[2].time, 2.0f);
    // AddKey returns the index the key gets after sorting: 1.5 goes between 1 and 2. Keys at one
    // time would enclose a segment of zero length, and NaN has no place in the order, so both are
    // refused.
    EXPECT_EQ(curve.AddKey({1.5f, 15.0f}), 2);
    EXPECT_THROW_MESSAGE(curve.AddKey({1.5f, 3.0f}), ArgumentException,
                         "A key already exists at time 1.5.");
    EXPECT_THROW_MESSAGE(curve.AddKey({NAN, 3.0f}), ArgumentException,
                         "Key time must be a finite number.");
    curve.RemoveKey(0);
    EXPECT_EQ(curve.StartTime(), 1.0f);
    // Four keys less one leaves indices 0 to 2, so 3 is just past the end. It also shows that the
    // two refused keys were not kept.
    EXPECT_THROW(curve.RemoveKey(3), ArgumentOutOfRangeException);
}

TEST(AnimationCurve, EvaluatesKeysExactlyAndHermiteBetween) {
    const auto line = AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    EXPECT_EQ(line.Evaluate(0.0f), 1.0f);
    // A quarter of the way along: 1 + 0.25 * 4 = 2.
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 2.0f);
    EXPECT_EQ(line.Evaluate(2.0f), 5.0f);
    // Flat tangents give the smooth step 3s^2 - 2s^3.
    const auto ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    // With s = 0.25 this is 3 * 0.0625 - 2 * 0.015625 = 0.1875 - 0.03125.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Tangents shape the segment: leaving 0 steeply overshoots a flat arrival.
    const AnimationCurve steep{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(steep.Evaluate(0.5f), 1.0f);  // 0.5 + 0.125 * 4
    // Without keys the curve is 0 for the time asked; a single key gives its own value, however
    // far away the time is.
    EXPECT_EQ(AnimationCurve{}.Evaluate(3.0f), 0.0f);
    EXPECT_EQ((AnimationCurve{{4.0f, 7.0f}}).Evaluate(-10.0f), 7.0f);
}

TEST(AnimationCurve, AnInfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve steps{
        {0.0f, 1.0f, 0.0f, inf}, {1.0f, 2.0f, inf, inf}, {2.0f, 3.0f, inf, 0.0f}};
    EXPECT_EQ(steps.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(steps.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(steps.Evaluate(1.5f), 2.0f);
    EXPECT_EQ(steps.Evaluate(2.0f), 3.0f);
}

// One mode is set on both sides of the curve, since the time in a case lies outside the keys on
// only one of them.
struct WrapCase {
    WrapMode mode;
    float time;
    float value;
};

class CurveWrap : public ::testing::TestWithParam<WrapCase> {};

// A line from (1, 0) to (3, 20): its span is 2 s and it does not start at 0.
TEST_P(CurveWrap, MapsTimesOutsideTheKeys) {
    const auto& c = GetParam();
    auto curve = AnimationCurve::Linear(1.0f, 0.0f, 3.0f, 20.0f);
    curve.SetPreWrapMode(c.mode);
    curve.SetPostWrapMode(c.mode);
    EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-4f);
}

// With offsets taken from the first key, looping 3.5 gives 2.5, which leaves 0.5 of the 2 s span
// and so 5. A whole number of spans lands on the first key, so 5.0 gives 0 and not 20. Ping-pong
// repeats every 4 s: 7.5 has offset 6.5, leaving 2.5, which is 0.5 into the way back and gives 15.
INSTANTIATE_TEST_SUITE_P(PastTheLastKey, CurveWrap,
                         ::testing::Values(WrapCase{WrapMode::Clamp, 3.5f, 20.0f},
                                           WrapCase{WrapMode::Clamp, 100.0f, 20.0f},
                                           WrapCase{WrapMode::Loop, 3.5f, 5.0f},
                                           WrapCase{WrapMode::Loop, 5.0f, 0.0f},
                                           WrapCase{WrapMode::Loop, 6.5f, 15.0f},
                                           WrapCase{WrapMode::PingPong, 3.5f, 15.0f},
                                           WrapCase{WrapMode::PingPong, 5.0f, 0.0f},
                                           WrapCase{WrapMode::PingPong, 6.5f, 15.0f},
                                           WrapCase{WrapMode::PingPong, 7.5f, 15.0f}));

// Offsets are negative here, and std::fmod would keep that sign, so looping has to shift the
// remainder up: 0.5 is -0.5 from the first key, becomes 1.5 and gives 15. Ping-pong mirrors
// instead, so the same time gives 5.
INSTANTIATE_TEST_SUITE_P(BeforeTheFirstKey, CurveWrap,
                         ::testing::Values(WrapCase{WrapMode::Clamp, 0.0f, 0.0f},
                                           WrapCase{WrapMode::Clamp, -50.0f, 0.0f},
                                           WrapCase{WrapMode::Loop, 0.5f, 15.0f},
                                           WrapCase{WrapMode::Loop, -0.5f, 5.0f},
                                           WrapCase{WrapMode::PingPong, 0.5f, 5.0f},
                                           WrapCase{WrapMode::PingPong, -1.5f, 15.0f}));

TEST(AnimationCurve, PreAndPostWrapAreIndependent) {
    auto curve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f);
    curve.SetPostWrapMode(WrapMode::Loop);
    // The pre-wrap mode is left alone and clamps; looping would have given 5 here.
    EXPECT_EQ(curve.Evaluate(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.25f), 2.5f);
}

}  // namespace
}  // namespace Qor::Platform::Animation
