/*
 * Exercises the waits that a frame loop drives: delays, phase waits and conditions, with frames
 * and real time moved by hand. A test starts a wait, usually wraps it in Record to capture the
 * frame, phase and error at the moment of resuming, and then steps the loop. The free functions
 * take no loop argument, so they rely on the fixture's loop existing before they are called. The
 * pending-wait count shows whether the loop still holds a wait after it has ended, been canceled
 * or been refused.
 */
#include "platform/tasks/Waits.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/tasks/CancellationSource.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::LoopTest;
using Testing::Outcome;
using Testing::Record;

TEST_F(LoopTest, DelayOfFiveSecondsAtAQuarterSecondEndsAfterExactlyTwentyFrames) {
    auto outcome = std::make_shared<Outcome>();
    auto task = Record(Delay(5), outcome);
    // 19 * 0.25 = 4.75 s is still short of 5 s, and the twentieth frame reaches 5 exactly. A
    // quarter is exact in binary, so no rounding can move the end by a frame.
    loop.RunFrames(19, Dt);
    EXPECT_FALSE(outcome->ended);
    loop.RunFrame(Dt);
    ASSERT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->frame, 20);
    EXPECT_EQ(outcome->phase, FramePhase::Update);
}

TEST_F(LoopTest, AtTimeScaleZeroAScaledDelayNeverEndsWhileARealTimeOneDoes) {
    auto scaled = std::make_shared<Outcome>();
    auto real = std::make_shared<Outcome>();
    auto a = Record(Delay(5), scaled);
    auto b = Record(Delay(5, DelayTiming::Real), real);
    // Set after both delays have started, so the new scale has to apply to waits that are already
    // running. The scaled one gathers 0 s a frame while the real one reaches 20 * 0.25 = 5 s.
    loop.SetTimeScale(0);
    for (int frame = 1; frame <= 1000; ++frame) {
        clock->Advance(Dt);
        loop.RunFrame(Dt);
        if (frame == 19) {
            EXPECT_FALSE(real->ended);
        }
        if (frame == 20) {
            EXPECT_TRUE(real->ended);
        }
    }
    EXPECT_EQ(real->frame, 20);
    EXPECT_FALSE(scaled->ended);
    // The one wait left is the scaled delay; the real one left the loop when it ended.
    EXPECT_EQ(loop.PendingWaitCount(), 1u);
}

struct DelayCase {
    const char* name;
    DelayTiming timing;
    double seconds;
    float delta;
    float timeScale;
    double realStep;  // real time passing in each frame
    int endFrame;     // the frame whose Update point ends the delay; 0 = not within 400 frames
};

class DelayRule : public LoopTest, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(DelayRule, EndsAtTheFirstUpdatePointWhereItsTimeHasPassed) {
    const auto& c = GetParam();
    loop.SetTimeScale(c.timeScale);
    auto outcome = std::make_shared<Outcome>();
    auto task = Record(Delay(c.seconds, c.timing), outcome);
    // The clock moves before the frame runs, so frame n sees n * realStep seconds. With a step of
    // 0.3, frame 3 sees 0.9 s and frame 4 sees 1.2 s, so a delay of 1 s ends in frame 4.
    for (int frame = 1; frame <= 400 && !outcome->ended; ++frame) {
        clock->Advance(c.realStep);
        loop.RunFrame(c.delta);
    }
    if (c.endFrame == 0) {
        EXPECT_FALSE(outcome->ended);
    } else {
        ASSERT_TRUE(outcome->ended);
        EXPECT_EQ(outcome->frame, c.endFrame);
        EXPECT_EQ(outcome->phase, FramePhase::Update);
    }
}

constexpr double Infinity = std::numeric_limits<double>::infinity();

// Scaled rows end after seconds / (delta * timeScale) frames: 5 / 0.5 = 10 at double speed and 5 /
// 0.125 = 40 at half speed. Unscaled rows ignore the time scale, and Real rows depend on realStep
// alone: 5 / 0.5 = 10. The row at 1/60 must end in frame 60 although 1/60 has no exact float
// value. A delay of zero still waits for the next Update, even at time scale 0.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayRule,
    ::testing::Values(DelayCase{"Scaled", DelayTiming::Scaled, 5, 0.25f, 1, 0, 20},
                      DelayCase{"ScaledAtDoubleSpeed", DelayTiming::Scaled, 5, 0.25f, 2, 0, 10},
                      DelayCase{"ScaledAtHalfSpeed", DelayTiming::Scaled, 5, 0.25f, 0.5f, 0, 40},
                      DelayCase{"ScaledPaused", DelayTiming::Scaled, 5, 0.25f, 0, 0.25, 0},
                      DelayCase{"OneSecondAtSixtyFramesASecond", DelayTiming::Scaled, 1, 1.0f / 60,
                                1, 0, 60},
                      DelayCase{"ZeroEndsAtTheNextUpdate", DelayTiming::Scaled, 0, 0.25f, 0, 0, 1},
                      DelayCase{"InfiniteNeverEnds", DelayTiming::Scaled, Infinity, 0.25f, 1, 0, 0},
                      DelayCase{"UnscaledPaused", DelayTiming::Unscaled, 5, 0.25f, 0, 0, 20},
                      DelayCase{"UnscaledAtDoubleSpeed", DelayTiming::Unscaled, 5, 0.25f, 2, 0, 20},
                      DelayCase{"RealPaused", DelayTiming::Real, 5, 0.25f, 0, 0.5, 10},
                      DelayCase{"RealRoundsUpToAFrame", DelayTiming::Real, 1, 0.25f, 1, 0.3, 4},
                      DelayCase{"RealWithoutRealTime", DelayTiming::Real, 1, 0.25f, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Waiting for a phase first puts the start of the delay in the middle of a frame, whereas the
// tests above start theirs before the first frame.
Task<void> DelayFrom(FramePhase phase, double seconds, std::shared_ptr<Outcome> outcome) {
    co_await WaitForPhase(phase);
    co_await Record(Delay(seconds), outcome);
}

TEST_F(LoopTest, ADelayCountsTheFramesBegunAfterItStarted) {
    // Started in frame 1's EarlyUpdate: frame 1's delta does not count, frames 2 to 5 do.
    auto fromEarly = std::make_shared<Outcome>();
    auto fromLast = std::make_shared<Outcome>();
    auto a = DelayFrom(FramePhase::EarlyUpdate, 1.0, fromEarly);
    auto b = DelayFrom(FramePhase::LastPostLateUpdate, 1.0, fromLast);
    loop.RunFrames(6, Dt);
    EXPECT_EQ(fromEarly->frame, 5);
    // Starting early or late in frame 1 makes no difference: both delays need four later deltas, 4
    // * 0.25 = 1 s.
    EXPECT_EQ(fromLast->frame, 5);
}

// The kinds of wait, each started with a token and canceled after one frame.
struct CancelCase {
    const char* name;
    // A function and not a ready task, because a wait needs the fixture's loop, which does not
    // exist yet when the table is built. The lambdas capture nothing and so convert to this
    // pointer type.
    Task<void> (*start)(CancellationToken);
};

class CancelWait : public LoopTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelWait, EndsCanceledInsideCancelAndNeverResumesAgain) {
    CancellationSource source;
    auto outcome = std::make_shared<Outcome>();
    // The wait keeps a handle of its own because Record catches the error and then succeeds, so
    // its task would not show the cancellation.
    auto wait = GetParam().start(source.Token());
    auto task = Record(wait, outcome);
    loop.BeginFrame(Dt);
    // Stops part way through frame 1, before any of these waits is due, so the cancellation meets
    // a wait that is still pending.
    loop.RunPhase(FramePhase::EarlyUpdate);
    EXPECT_FALSE(outcome->ended);
    source.Cancel();
    // No phase has run since Cancel, so the awaiter must have resumed inside that call.
    ASSERT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->error, "The operation was canceled.");
    EXPECT_TRUE(wait.IsCanceled());
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
    // Finishes the frame that was begun, then runs 30 more, 7.5 s in total, which is well past the
    // delays of 1 s. A wait left behind in the loop would come due here and resume its coroutine a
    // second time.
    for (int i = 1; i < FramePhaseCount; ++i) loop.RunPhase(static_cast<FramePhase>(i));
    loop.RunFrames(30, Dt);
    EXPECT_EQ(outcome->resumes, 1);
}

// The conditions are constants that keep their waits going, and the delays need four frames, so
// within the single phase run before Cancel nothing but the cancellation can end them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, CancelWait,
    ::testing::Values(
        CancelCase{"Phase",
                   [](CancellationToken t) { return WaitForPhase(FramePhase::LateUpdate, t); }},
        CancelCase{"NextFrame", [](CancellationToken t) { return NextFrame(t); }},
        CancelCase{"ScaledDelay", [](CancellationToken t) { return Delay(1, t); }},
        CancelCase{"RealDelay", [](CancellationToken t) { return Delay(1, DelayTiming::Real, t); }},
        CancelCase{"WaitUntil",
                   [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
        CancelCase{"WaitWhile",
                   [](CancellationToken t) { return WaitWhile([] { return true; }, t); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A token that is already canceled gives a finished task from the call itself, so nothing is
// registered with the loop and the awaiter has nothing to wait for.
TEST_P(CancelWait, WithACanceledTokenEndsCanceledWithoutWaiting) {
    auto wait = GetParam().start(CancellationToken::Canceled());
    EXPECT_TRUE(wait.IsCanceled());
    auto outcome = std::make_shared<Outcome>();
    auto task = Record(wait, outcome);
    EXPECT_TRUE(outcome->ended);  // the awaiter did not suspend
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
}

// The order value is a decimal log: each step multiplies it by ten and adds its own digit. The
// source is passed by copy, yet canceling the copy reaches a token taken from the original.
Task<void> CancelsTheNext(Task<void> wait, CancellationSource source, std::shared_ptr<int> order) {
    co_await wait;
    *order = *order * 10 + 1;
    source.Cancel();
}

// Writes 2 when the wait ends normally and 3 when it is canceled, so the last digit tells which
// way it resumed.
Task<void> Second(Task<void> wait, std::shared_ptr<int> order) {
    try {
        co_await wait;
        *order = *order * 10 + 2;
    } catch (const OperationCanceledException&) {
        *order = *order * 10 + 3;
    }
}

TEST_F(LoopTest, AWaitCanceledByAnEarlierOneOfTheSamePhaseIsNotResumedAsDue) {
    CancellationSource source;
    auto order = std::make_shared<int>(0);
    auto a = CancelsTheNext(loop.NextFrame(), source, order);
    auto b = Second(loop.NextFrame(source.Token()), order);
    loop.RunFrame(Dt);
    // Both waits are due in the same phase. The first writes 1 and cancels the second, which
    // writes 3 inside Cancel: 1 * 10 + 3 = 13. A result of 12 would mean the second was still
    // resumed as due.
    EXPECT_EQ(*order, 13);
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
}

TEST_F(LoopTest, WaitUntilIsCheckedAtOnceThenAtEachRunOfItsPhase) {
    int value = 0;
    auto already = WaitUntil([] { return true; });
    // No frame has run yet, so the condition was checked inside the call.
    EXPECT_TRUE(already.IsCompletedSuccessfully());

    auto outcome = std::make_shared<Outcome>();
    auto task = Record(WaitUntil([&value] { return value == 3; }, FramePhase::LateUpdate), outcome);
    for (int frame = 1; frame <= 5 && !outcome->ended; ++frame) {
        // Set before the frame so that its LateUpdate check sees the new value. The equality holds
        // in frame 3 alone, so a skipped check could not be made up for later.
        value = frame;
        loop.RunFrame(Dt);
    }
    EXPECT_EQ(outcome->frame, 3);
    EXPECT_EQ(outcome->phase, FramePhase::LateUpdate);
}

TEST_F(LoopTest, WaitWhileEndsWhenTheConditionStopsHolding) {
    bool busy = true;
    auto outcome = std::make_shared<Outcome>();
    auto task = Record(WaitWhile([&busy] { return busy; }), outcome);
    loop.RunFrames(3, Dt);
    EXPECT_FALSE(outcome->ended);
    busy = false;
    loop.RunFrame(Dt);
    EXPECT_EQ(outcome->frame, 4);
    // A condition that is false from the start ends the wait inside the call, with no frame run.
    EXPECT_EQ(WaitWhile([] { return false; }).Status(), TaskStatus::Succeeded);
}

TEST_F(LoopTest, AConditionThatThrowsFailsTheWait) {
    // The first check is made inside WaitUntil and returns false, and the second, in frame 1,
    // throws and ends the wait. Frames 2 and 3 must not check again, so the count stays at 2.
    int calls = 0;
    auto wait = WaitUntil([&calls]() -> bool {
        if (++calls == 2) throw FormatException("bad condition");
        return false;
    });
    EXPECT_FALSE(wait.IsCompleted());
    loop.RunFrames(3, Dt);
    EXPECT_TRUE(wait.IsFaulted());
    EXPECT_EQ(MessageOf(wait.Exception()), "bad condition");
    EXPECT_EQ(calls, 2);
    // An error from the first check is also stored in the returned task; it does not escape from
    // the WaitUntil call.
    auto atOnce = WaitUntil([]() -> bool { throw FormatException("at once"); });
    EXPECT_EQ(MessageOf(atOnce.Exception()), "at once");
}

TEST_F(LoopTest, DelayRefusesANegativeOrNaNLength) {
    try {
        (void)Delay(-0.5);
        ADD_FAILURE() << "expected an error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "seconds");
    }
    // NaN compares false with everything, so a check for seconds < 0 alone would let it through.
    EXPECT_THROW((void)Delay(std::numeric_limits<double>::quiet_NaN()),
                 ArgumentOutOfRangeException);
    // The refused calls threw before anything was registered with the loop.
    EXPECT_EQ(loop.PendingWaitCount(), 0u);
}

}  // namespace
}  // namespace Qor::Platform::Tasks
