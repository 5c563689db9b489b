/*
 * Exercises how a coroutine task starts, suspends, resumes and ends, without a frame loop. Small
 * coroutines append to a shared event list, and the order of that list shows that work runs inline
 * on the stack of whoever started or completed it. Where a test needs an unfinished task it takes
 * one from a CompletionSource and completes it by hand, so the awaiting coroutine resumes inside
 * the setter call. A table links the way a body ends to the status and error of its task.
 */
#include "platform/tasks/Task.h"

#include <gtest/gtest.h>

#include "platform/core/Exceptions.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::Events;
using Testing::FrameCounter;
using Testing::MakeEvents;

Task<void> Inner(Events events) {
    events->push_back("inner runs");
    co_return;
}

Task<void> Outer(Events events) {
    events->push_back("outer starts");
    // Inner has no suspension point, so its task has already ended when it is awaited, and Outer
    // goes on without first returning to its caller.
    co_await Inner(events);
    events->push_back("outer continues");
}

TEST(Task, StartsAtOnceAndContinuesInlineWhenAwaitedWorkCompletesSynchronously) {
    auto events = MakeEvents();
    Task<void> task = Outer(events);
    events->push_back("caller continues");
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(*events, (std::vector<std::string>{"outer starts", "inner runs", "outer continues",
                                                 "caller continues"}));
}

// Parameters are taken by value so that the coroutine frame owns them. The task from source.Task()
// and the string made from the literal are temporaries that are gone by the time the await
// resumes, so references to them would dangle.
Task<void> AwaitSource(Task<int> source, Events events, std::string name) {
    events->push_back(name + " awaits");
    int value = co_await source;
    events->push_back(name + " got " + std::to_string(value));
}

TEST(Task, AwaitersResumeInlineInsideTheSetterInAwaitOrder) {
    auto events = MakeEvents();
    CompletionSource<int> source;
    auto first = AwaitSource(source.Task(), events, "first");
    auto second = AwaitSource(source.Task(), events, "second");
    events->push_back("setting");
    // Both awaiters run to their ends before this call returns, which is why "set returned" is
    // last in the expected list.
    EXPECT_TRUE(source.TrySetResult(7));
    events->push_back("set returned");
    EXPECT_EQ(*events, (std::vector<std::string>{"first awaits", "second awaits", "setting",
                                                 "first got 7", "second got 7", "set returned"}));
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
}

Task<int> AddOne(Task<int> value, Events events) {
    // co_await binds tighter than +, so this adds 1 to the awaited value: 41 gives 42.
    int result = co_await value + 1;
    events->push_back("added");
    co_return result;
}

TEST(Task, AwaitingAFinishedTaskDoesNotSuspend) {
    auto events = MakeEvents();
    auto task = AddOne(FromResult(41), events);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.Result(), 42);
    EXPECT_EQ(*events, std::vector<std::string>{"added"});
}

// How a coroutine ends -> the state of its task.
Task<int> ReturnsValue() { co_return 5; }
// The co_return after the throw is not reached, but it makes the function a coroutine. Without it
// the exception would leave the call itself instead of being stored in the task.
Task<int> Throws() {
    throw InvalidOperationException("broken");
    co_return 0;
}
// The type of the exception decides the status: an OperationCanceledException that leaves the body
// gives Canceled, where the InvalidOperationException of Throws gives Faulted.
Task<int> ThrowsCancellation() {
    throw OperationCanceledException();
    co_return 0;
}
// The stored error is thrown again at the co_await and leaves this body too, so the outer task
// ends with the same status and message.
Task<int> AwaitsFaulted() { co_return co_await Throws(); }
Task<int> AwaitsCanceled() { co_return co_await FromCanceled<int>(); }
// An error caught inside the body does not reach the task, which therefore succeeds with 9.
Task<int> CatchesAndReturns() {
    try {
        co_await Throws();
    } catch (const InvalidOperationException&) {
    }
    co_return 9;
}

struct EndingCase {
    const char* name;
    // A function pointer rather than a task, so the body starts inside the test and not while the
    // table is being built.
    Task<int> (*body)();
    TaskStatus status;
    const char* message;  // the error's message ("" when it succeeded)
};

class TaskEnding : public ::testing::TestWithParam<EndingCase> {};

TEST_P(TaskEnding, GivesTheStatusAndError) {
    const auto& c = GetParam();
    Task<int> task = c.body();
    EXPECT_EQ(task.Status(), c.status);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.IsFaulted(), c.status == TaskStatus::Faulted);
    EXPECT_EQ(task.IsCanceled(), c.status == TaskStatus::Canceled);
    // A task without an error is expected to give "" here, so one comparison serves the succeeded,
    // faulted and canceled rows.
    EXPECT_EQ(MessageOf(task.Exception()), c.message);
    if (c.status == TaskStatus::Faulted) {
        EXPECT_THROW_MESSAGE(task.Result(), InvalidOperationException, c.message);
        EXPECT_THROW_MESSAGE(task.Get(), InvalidOperationException, c.message);
    } else if (c.status == TaskStatus::Canceled) {
        EXPECT_THROW_MESSAGE(task.Result(), OperationCanceledException, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, TaskEnding,
    ::testing::Values(EndingCase{"Returns", ReturnsValue, TaskStatus::Succeeded, ""},
                      EndingCase{"Throws", Throws, TaskStatus::Faulted, "broken"},
                      EndingCase{"ThrowsCancellation", ThrowsCancellation, TaskStatus::Canceled,
                                 "The operation was canceled."},
                      EndingCase{"AwaitsFaulted", AwaitsFaulted, TaskStatus::Faulted, "broken"},
                      EndingCase{"AwaitsCanceled", AwaitsCanceled, TaskStatus::Canceled,
                                 "The operation was canceled."},
                      EndingCase{"CatchesAndReturns", CatchesAndReturns, TaskStatus::Succeeded,
                                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Task, ResultOfARunningTaskIsRefused) {
    CompletionSource<int> source;
    auto task = source.Task();
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_THROW_MESSAGE(task.Result(), InvalidOperationException,
                         "The task has not completed yet.");
}

TEST(Task, EmptyHandleIsRefused) {
    // A default-constructed handle belongs to no operation. IsValid answers for it, while
    // IsCompleted throws rather than report a made-up state.
    Task<int> empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_THROW_MESSAGE(empty.IsCompleted(), InvalidOperationException,
                         "The task handle is empty.");
}

Task<void> AwaitEmpty(Events events) {
    try {
        // The refusal is thrown at the co_await, within the try block, so the coroutine can catch
        // it and end normally.
        co_await Task<void>();
    } catch (const InvalidOperationException& e) {
        events->push_back(e.what());
    }
}

TEST(Task, AwaitingAnEmptyHandleThrowsInsideTheCoroutine) {
    auto events = MakeEvents();
    (void)AwaitEmpty(events);
    EXPECT_EQ(*events, std::vector<std::string>{"The task handle is empty."});
}

// The counter lives in the coroutine frame across the await, so *alive stays at 1 while the
// coroutine is suspended, whether or not a handle to it still exists.
Task<void> HoldsAFrame(Task<void> wait, std::shared_ptr<int> alive, Events events) {
    FrameCounter counter(std::move(alive));
    co_await wait;
    events->push_back("resumed after detach");
}

TEST(Task, DroppedUnfinishedHandleKeepsRunningAndFreesItsFrameAtTheEnd) {
    auto alive = std::make_shared<int>(0);
    auto events = MakeEvents();
    CompletionSource<> source;
    (void)HoldsAFrame(source.Task(), alive, events);  // the handle is dropped at once
    EXPECT_EQ(*alive, 1);
    // Resumes the detached coroutine inline. It runs to its end and destroys its counter before
    // this call returns, so the count is back to 0 with no further step.
    source.TrySetResult();
    EXPECT_EQ(*events, std::vector<std::string>{"resumed after detach"});
    EXPECT_EQ(*alive, 0);
}

TEST(Task, TypedTaskConvertsToPlainTaskOfTheSameOperation) {
    CompletionSource<std::string> source;
    // The conversion makes a second handle to the same operation, not a copy of its state:
    // completing the source afterwards also ends the plain task.
    Task<void> plain = source.Task();
    EXPECT_FALSE(plain.IsCompleted());
    source.TrySetResult("done");
    EXPECT_TRUE(plain.IsCompletedSuccessfully());
    EXPECT_EQ(source.Task().Result(), "done");
}

Task<int> AwaitTwice(Task<int> task) {
    int a = co_await task;
    // The task has ended by now, so this await does not suspend and reads the stored result again:
    // 20 + 20 = 40.
    int b = co_await task;
    co_return a + b;
}

TEST(Task, ATaskMayBeAwaitedAgainAndGivesTheSameResult) {
    CompletionSource<int> source;
    auto sum = AwaitTwice(source.Task());
    source.TrySetResult(20);
    EXPECT_EQ(sum.Result(), 40);
}

Task<void> Completes(Task<void> task, Events events) {
    // Completion ends when the task does but does not throw its error, so the next line is reached
    // after a failure as well and has to ask the task how it ended.
    co_await task.Completion();
    events->push_back(task.IsFaulted() ? "faulted" : "other");
}

TEST(Task, CompletionAwaitsTheEndWithoutThrowing) {
    auto events = MakeEvents();
    CompletionSource<> source;
    auto watcher = Completes(source.Task(), events);
    source.TrySetException(std::make_exception_ptr(FormatException("bad")));
    EXPECT_EQ(*events, std::vector<std::string>{"faulted"});
    // The error stays with the watched task; the coroutine that waited for its end succeeds.
    EXPECT_TRUE(watcher.IsCompletedSuccessfully());
}

TEST(Task, FromExceptionRefusesANullError) {
    // A null error is refused by the call itself, so no task without a real error can come out as
    // faulted.
    EXPECT_THROW_MESSAGE((void)FromException(nullptr), ArgumentNullException,
                         "Value cannot be null.");
}

}  // namespace
}  // namespace Qor::Platform::Tasks
