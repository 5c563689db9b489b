/*
 * Checks when a tween starts, writes and ends, counted in frames or in exact amounts of time.
 * FrameClock numbers the steps so that a hook can note the frame it ran on, and a table of frame
 * rates, durations and delays is played through it. The remaining tests cover delays, zero
 * duration, the two clocks, pausing, the moment the start value is read, and the refusal of bad
 * settings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/tweens/TweenHandle.h"
#include "platform/tweens/TweenRunner.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tweens {
namespace {

// One sixtieth has no exact float value, so sums of frames can miss a round duration slightly. The
// tests still demand the end on the expected frame.
constexpr float Frame = 1.0f / 60.0f;

// Steps the runner one frame at a time and records on which frame the tween's hooks ran.
struct FrameClock {
    // Held by reference, so the runner must outlive the clock.
    TweenRunner& runner;
    int frame = 0;
    void Step(float dt = Frame) {
        // Counted before the step, so a hook that runs inside it reads the number of the current
        // frame, starting at 1.
        ++frame;
        runner.Step(dt);
    }
    void Run(int frames, float dt = Frame) {
        for (int i = 0; i < frames; ++i) Step(dt);
    }
};

// The end frame is (delay + duration) * framesPerSecond: 0.5 s of delay and 0.25 s of play at 60
// frames per second give 45.
struct EndFrameCase {
    float duration;
    float delay;
    float framesPerSecond;
    int endFrame;
};

class TweenEndFrame : public ::testing::TestWithParam<EndFrameCase> {};

TEST_P(TweenEndFrame, EndsOnTheFrameItsTimeIsReached) {
    const auto& c = GetParam();
    TweenRunner runner;
    FrameClock clock{runner};
    float value = -1.0f;
    int completedOn = 0;
    runner.FromTo(0.0f, 1.0f, c.duration, [&](float v) { value = v; })
        .SetDelay(c.delay)
        .OnComplete([&] { completedOn = clock.frame; });
    const float dt = 1.0f / c.framesPerSecond;
    // Stops one frame short to show that the tween does not end early; the single step after it
    // shows that it does not end late.
    clock.Run(c.endFrame - 1, dt);
    EXPECT_EQ(completedOn, 0);
    EXPECT_LT(value, 1.0f);
    clock.Step(dt);
    EXPECT_EQ(completedOn, c.endFrame);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FrameRates, TweenEndFrame,
    ::testing::Values(EndFrameCase{0.25f, 0.0f, 60.0f, 15}, EndFrameCase{0.5f, 0.0f, 60.0f, 30},
                      EndFrameCase{0.1f, 0.0f, 60.0f, 6}, EndFrameCase{0.3f, 0.0f, 30.0f, 9},
                      EndFrameCase{0.2f, 0.0f, 50.0f, 10}, EndFrameCase{0.25f, 0.5f, 60.0f, 45},
                      EndFrameCase{1.0f, 0.1f, 60.0f, 66}));

// Each of the three phases lasts 0.1 s, or 6 frames. Frame 6 writes the start and frames 7 to 12
// write six more values, which makes seven; the end delay only postpones OnComplete.
TEST(Tween, DoesNothingDuringItsStartDelayAndEndDelayHoldsTheEnd) {
    TweenRunner runner;
    FrameClock clock{runner};
    std::vector<float> values;
    bool completed = false;
    runner.FromTo(10.0f, 20.0f, 0.1f, [&](float v) { values.push_back(v); })
        .SetDelay(0.1f)
        .SetEndDelay(0.1f)
        .OnComplete([&] { completed = true; });
    clock.Run(5);
    EXPECT_TRUE(values.empty());
    clock.Run(1);  // frame 6: the delay has passed, the tween shows its start
    EXPECT_EQ(values, std::vector<float>{10.0f});
    clock.Run(6);  // frame 12: 0.1 s later the tween is at its end
    ASSERT_EQ(values.size(), 7u);
    EXPECT_FLOAT_EQ(values[1], 10.0f + 10.0f / 6.0f);
    EXPECT_EQ(values.back(), 20.0f);
    clock.Run(5);
    EXPECT_FALSE(completed);
    EXPECT_EQ(values.size(), 7u);  // the end value is held, not written again
    clock.Run(1);                  // frame 18 ends the end delay
    EXPECT_TRUE(completed);
}

// Making the tween neither writes nor completes it; that waits for a step, even one of no length.
TEST(Tween, OfZeroDurationCompletesOnTheFirstStepEvenWithoutTime) {
    TweenRunner runner;
    float value = 0.0f;
    bool completed = false;
    runner.FromTo(3.0f, 7.0f, 0.0f, [&](float v) { value = v; }).OnComplete([&] {
        completed = true;
    });
    EXPECT_FALSE(completed);
    runner.Step(0.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(value, 7.0f);
}

// Step takes the scaled time first and the unscaled time second. A tween follows the scaled time
// unless told otherwise.
TEST(Tween, FollowsItsClock) {
    TweenRunner runner;
    float scaled = 0.0f;
    float unscaled = 0.0f;
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; });
    runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetTimeMode(TimeMode::Unscaled);
    runner.Step(0.0f, 0.5f);  // the game is paused: time scale 0
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.5f);
    runner.Step(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(scaled, 0.25f);
    EXPECT_EQ(unscaled, 1.0f);
}

TEST(Tween, PausedKeepsItsPlace) {
    TweenRunner runner;
    float value = 0.0f;
    TweenHandle handle = runner.FromTo(0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
    runner.Step(0.25f);
    handle.Pause();
    // The half second passed while paused is lost to the tween: it resumes at 0.25 and reaches
    // 0.5, not 1.
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(handle.IsActive());
    EXPECT_FALSE(handle.IsPlaying());
    handle.Play();
    runner.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST(Tween, ToReadsItsStartWhenItFirstPlays) {
    TweenRunner runner;
    float value = 2.0f;
    runner.To<float>([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f).SetDelay(0.5f);
    value = 3.0f;  // changed after the tween was made, before it plays
    runner.Step(0.5f);
    EXPECT_EQ(value, 3.0f);
    runner.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 3.5f);
}

TEST(Tween, RefusesBadTimings) {
    TweenRunner runner;
    auto setter = [](float) {};
    EXPECT_THROW_MESSAGE(runner.FromTo(0.0f, 1.0f, -1.0f, setter), ArgumentOutOfRangeException,
                         "Specified argument was out of the range of valid values.");
    EXPECT_THROW_MESSAGE(runner.FromTo(0.0f, 1.0f, 1.0f, nullptr), ArgumentNullException,
                         "Value cannot be null.");
    auto& tween = runner.FromTo(0.0f, 1.0f, 1.0f, setter);
    // Written out by hand because the name of the refused parameter is checked here, not the
    // message. -1 is a valid count that loops without end, so -2 is the first value refused.
    try {
        tween.SetLoops(-2);
        ADD_FAILURE() << "cycles -2 accepted";
    } catch (const ArgumentOutOfRangeException& error) {
        EXPECT_EQ(error.ParamName(), "cycles");
    }
    runner.Step(0.1f);
    EXPECT_THROW_MESSAGE(
        tween.SetDelay(1.0f), InvalidOperationException,
        "A tween's timing cannot change once it has started or joined a sequence.");
    // The refusal holds on later frames and for loops as well as delays. The tween lasts 1 s, so
    // it is still playing here.
    EXPECT_THROW_MESSAGE(
        runner.Step(Frame); runner.Step(Frame);
        tween.SetLoops(2), InvalidOperationException,
        "A tween's timing cannot change once it has started or joined a sequence.");
}

TEST(Tween, TakesItsTimingFromASettingsRecord) {
    TweenRunner runner;
    std::vector<float> values;
    // A delay of 0.1 s and two cycles of 0.2 s take 0.5 s, which is the five steps below.
    TweenSettings<float> settings{0.0f, 1.0f, {0.2f, Ease::Linear, 2, LoopType::Yoyo, 0.1f, 0.0f}};
    bool completed = false;
    runner.FromSettings(settings, [&](float v) { values.push_back(v); }).OnComplete([&] {
        completed = true;
    });
    for (int i = 0; i < 5; ++i) runner.Step(0.1f);
    EXPECT_TRUE(completed);
    // The delay passes at 0.1 s, where the first cycle begins.
    EXPECT_EQ(values, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 0.0f}));
}

// The cycle count is refused with an exception, and the runner must not keep a half-configured
// tween that would play later.
TEST(Tween, RefusedSettingsLeaveNoTweenBehind) {
    TweenRunner runner;
    TweenSettings<float> settings{
        0.0f, 1.0f, {0.2f, Ease::Linear, -3, LoopType::Restart, 0.0f, 0.0f}};
    EXPECT_THROW(runner.FromSettings(settings, [](float) {}), ArgumentOutOfRangeException);
    EXPECT_EQ(runner.ActiveCount(), 0);
}

}  // namespace
}  // namespace Qor::Platform::Tweens
