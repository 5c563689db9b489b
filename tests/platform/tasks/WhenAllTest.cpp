/*
 * Exercises the combination of several tasks into one: WhenAll ends at the first failure or
 * cancellation, or once the last task succeeds, and WhenAny ends with the first task to end. The
 * timed tests run small delayed coroutines through the fixture's loop at 0.25 s a frame. The
 * others use finished tasks and completion sources, so they need no loop.
 */
#include "platform/tasks/WhenAll.h"

#include <gtest/gtest.h>

#include "platform/tasks/CompletionSource.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::LoopTest;
using Testing::Outcome;
using Testing::Record;

// The delay starts with the call and not with an await of the returned task, so the tasks put in
// one list run side by side.
Task<int> ValueAfter(double seconds, int value) {
    co_await Delay(seconds);
    co_return value;
}

Task<void> FailAfter(double seconds, std::string message) {
    co_await Delay(seconds);
    throw InvalidOperationException(message);
}

TEST_F(LoopTest, WhenAllFailsWithTheFirstFailureBeforeTheSlowTaskEnds) {
    auto slow = ValueAfter(2.5, 1);
    auto failing = FailAfter(0.5, "fast failure");
    auto later = FailAfter(1.0, "later failure");
    auto outcome = std::make_shared<Outcome>();
    // slow is a Task<int>; it fits in this list because a typed task converts to a plain one of
    // the same operation.
    auto all = WhenAll({slow, failing, later});
    auto task = Record(all, outcome);

    loop.RunFrames(2, Dt);
    ASSERT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->frame, 2);
    EXPECT_EQ(outcome->error, "fast failure");
    EXPECT_TRUE(all.IsFaulted());
    EXPECT_FALSE(slow.IsCompleted());

    // 2 + 8 = 10 frames make the 2.5 s that slow needs. The later failure comes in frame 4 and
    // must not replace the error already stored.
    loop.RunFrames(8, Dt);  // the others go on running to their own ends
    EXPECT_TRUE(later.IsFaulted());
    EXPECT_EQ(slow.Result(), 1);
    EXPECT_EQ(MessageOf(all.Exception()), "fast failure");
}

TEST_F(LoopTest, WhenAllGivesTheResultsInTaskOrderOnceTheLastEnds) {
    // The second task ends in frame 1 and the third has ended already, but the results keep the
    // list order. The first needs 1.0 / 0.25 = 4 frames, so three are not enough.
    auto all =
        WhenAll(std::vector<Task<int>>{ValueAfter(1.0, 10), ValueAfter(0.25, 20), FromResult(30)});
    loop.RunFrames(3, Dt);
    EXPECT_FALSE(all.IsCompleted());
    loop.RunFrame(Dt);
    ASSERT_TRUE(all.IsCompletedSuccessfully());
    EXPECT_EQ(all.Result(), (std::vector<int>{10, 20, 30}));
}

TEST(WhenAll, EndsAtOnceWhenItsTasksHaveEnded) {
    // With nothing to wait for, an empty list counts as success.
    EXPECT_TRUE(WhenAll(std::vector<Task<void>>{}).IsCompletedSuccessfully());
    EXPECT_TRUE(WhenAll({CompletedTask(), FromResult(1)}).IsCompletedSuccessfully());

    CompletionSource<> pending;
    // Two tasks have failed before the call, so their place in the list decides: "a" comes before
    // "b". The pending task in front does not hold the failure back.
    auto failed =
        WhenAll({pending.Task(), FromException(std::make_exception_ptr(FormatException("a"))),
                 FromException(std::make_exception_ptr(FormatException("b")))});
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_EQ(MessageOf(failed.Exception()), "a");
}

TEST(WhenAll, ACancellationFirstCancelsIt) {
    CompletionSource<> canceled;
    CompletionSource<> other;
    auto all = WhenAll({other.Task(), canceled.Task()});
    // Ends the combined task while the other is still running, so the exception set below arrives
    // too late to turn Canceled into Faulted.
    canceled.TrySetCanceled();
    EXPECT_TRUE(all.IsCanceled());
    other.TrySetException(std::make_exception_ptr(FormatException("too late")));
    EXPECT_TRUE(all.IsCanceled());
}

TEST(WhenAll, RefusesAnEmptyHandle) {
    EXPECT_THROW_MESSAGE((void)WhenAll({CompletedTask(), Task<void>()}), ArgumentException,
                         "The tasks argument included an empty task.");
}

TEST_F(LoopTest, WhenAnyGivesTheIndexOfTheFirstToEndWhateverItsOutcome) {
    // The shortest delay ends in frame 1, and its zero-based index is 2.
    auto any = WhenAny({ValueAfter(1.0, 1), FailAfter(0.5, "fails first"), ValueAfter(0.25, 3)});
    loop.RunFrame(Dt);
    ASSERT_TRUE(any.IsCompletedSuccessfully());
    EXPECT_EQ(any.Result(), 2);

    // The first task to end does so by failing, yet the combined task succeeds: it reports which
    // one ended and leaves the error with that task.
    auto failing = WhenAny({ValueAfter(1.0, 1), FailAfter(0.5, "fails first")});
    loop.RunFrames(2, Dt);
    EXPECT_EQ(failing.Result(), 1);
}

TEST(WhenAny, PicksTheLowestIndexAmongEndedTasks) {
    CompletionSource<> pending;
    // Index 0 is still pending. Indices 1 and 2 have both ended, and the lower one wins although
    // it was canceled.
    auto any = WhenAny({pending.Task(), FromCanceled(), CompletedTask()});
    EXPECT_EQ(any.Result(), 1);
    // Unlike WhenAll, an empty list is refused, since there is no index to give.
    EXPECT_THROW_MESSAGE((void)WhenAny(std::vector<Task<void>>{}), ArgumentException,
                         "The tasks argument contains no tasks.");
}

}  // namespace
}  // namespace Qor::Platform::Tasks
