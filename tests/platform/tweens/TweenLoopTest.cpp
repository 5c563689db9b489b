#include <gtest/gtest.h>

#include <vector>

#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenRunner.h"

namespace Qor::Platform::Tweens {
namespace {

// Values written by a 0.2 s linear tween from 0 to 1, stepped by 0.05 s (exact in binary).
std::vector<float> Play(LoopType type, int cycles, int steps, Ease ease = Ease::Linear) {
    TweenRunner runner;
    std::vector<float> values;
    runner.FromTo(0.0f, 1.0f, 0.25f, [&](float v) { values.push_back(v); })
        .SetLoops(cycles, type)
        .SetEase(ease);
    for (int i = 0; i < steps; ++i) runner.Step(0.0625f);
    return values;
}

TEST(TweenLoops, YoyoRunsBackOnEveryOtherCycleAndEndsAtTheStart) {
    EXPECT_EQ(Play(LoopType::Yoyo, 2, 10),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
}

TEST(TweenLoops, YoyoWithAnOddCountEndsAtTheEnd) {
    const auto values = Play(LoopType::Yoyo, 3, 12);
    ASSERT_EQ(values.size(), 12u);
    EXPECT_EQ(values[7], 0.0f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST(TweenLoops, RestartShowsTheEndThenBeginsAgain) {
    EXPECT_EQ(Play(LoopType::Restart, 2, 10),
              (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(TweenLoops, YoyoPlaysTheEasingBackwards) {
    // Out-quad forwards at a quarter: 1 - 0.75^2; backwards a quarter in is three quarters of the
    // forward curve: 1 - 0.25^2.
    const auto values = Play(LoopType::Yoyo, 2, 5, Ease::OutQuad);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_FLOAT_EQ(values[0], 0.4375f);
    EXPECT_EQ(values[3], 1.0f);
    EXPECT_FLOAT_EQ(values[4], 0.9375f);
}

TEST(TweenLoops, ForeverNeverCompletesUntilAskedAndThenEndsItsCycle) {
    TweenRunner runner;
    float value = -1.0f;
    bool completed = false;
    TweenHandle handle = runner.FromTo(0.0f, 1.0f, 0.25f, [&](float v) { value = v; })
                             .SetLoops(-1, LoopType::Yoyo)
                             .OnComplete([&] { completed = true; });
    for (int i = 0; i < 1000; ++i) runner.Step(1.0f / 60.0f);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(completed);
    runner.Step(0.1f);  // 16.77 s: 67th cycle (index 67, backwards)
    handle.Complete();
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 0.0f);  // the end of a backward cycle is the start value
    EXPECT_TRUE(std::isinf(handle.Get()->TotalDuration()));
}

TEST(TweenLoops, ZeroCyclesPlayOnce) {
    EXPECT_EQ(Play(LoopType::Restart, 0, 6), (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}));
}

}  // namespace
}  // namespace Qor::Platform::Tweens
