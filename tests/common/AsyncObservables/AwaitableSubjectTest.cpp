/*
 * Exercises a subject whose deliveries can be held up by work that its subscribers register.
 * OnNext tells the subscribers, who may call Block with a group number; it then runs the groups in
 * ascending order, awaiting each, clears the executing flag and tells the SubscribeAfter
 * subscribers. Buffer tells the subscribers at once but holds the groups and the after subscribers
 * back until FlushBuffer. The tests end each piece of work by hand through completion sources and
 * read the order from a shared log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "common/AsyncObservables/AwaitableSubject.h"
#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameLoop.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using AsyncObservables::AwaitableSubject;
using Platform::InvalidOperationException;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::FramePhase;
using Platform::Tasks::Task;
using Lines = std::vector<std::string>;

// The same refusal meets OnNext during a delivery and while a buffer is open.
const char* const busy = "Cannot execute Invoke while it is already executing";

class AwaitableSubjectTest : public ::testing::Test {
protected:
    // Registers, at `order`, work that writes "<name> start" when called and "<name> end" when
    // `done` completes.
    void BlockWith(const std::string& name, int order, CompletionSource<>& done) {
        // The task is taken from the source now, at registration. A test may therefore assign a
        // new source to the same variable later without touching work registered earlier.
        subject.Block(
            [this, name, task = done.Task()]() {
                log.push_back(name + " start");
                return Finish(task, name, &log);
            },
            order);
    }
    // The task and name are copied into the coroutine, as the callable that started it may be gone
    // when it resumes. The log is held by pointer and must outlive the work.
    static Task<void> Finish(Task<void> work, std::string name, Lines* log) {
        co_await work;
        log->push_back(name + " end");
    }

    // Serves the flushes scheduled for a frame phase. Other work here resumes directly when its
    // source is completed, without a frame being run.
    Platform::Tasks::FrameLoop loop;
    AwaitableSubject<int> subject;
    Lines log;
};

TEST_F(AwaitableSubjectTest, WithoutBlockingWorkTheDeliveryIsOverWhenOnNextReturns) {
    auto flag = subject.IsExecuting().Subscribe(
        [&](const bool& v) { log.push_back(v ? "executing" : "idle"); });
    auto told =
        subject.Subscribe([&](const int& v) { log.push_back("told " + std::to_string(v)); });
    auto after =
        subject.SubscribeAfter([&](const int& v) { log.push_back("after " + std::to_string(v)); });
    Task<void> delivery = subject.OnNext(7);
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    // The first "idle" is the flag's present value, delivered on subscribing. The flag falls again
    // before the after subscriber is told, so that subscriber sees an idle subject.
    EXPECT_EQ(log, (Lines{"idle", "executing", "told 7", "idle", "after 7"}));
}

TEST_F(AwaitableSubjectTest, GroupsRunInAscendingOrderAndTheTasksOfOneGroupTogether) {
    CompletionSource<> a, b, late, early;
    auto first = subject.Subscribe([&](const int&) { BlockWith("a", 0, a); });
    auto second = subject.Subscribe([&](const int&) { BlockWith("b", 0, b); });
    auto third = subject.Subscribe([&](const int&) { BlockWith("late", 1, late); });
    auto fourth = subject.Subscribe([&](const int&) { BlockWith("early", -1, early); });
    auto after = subject.SubscribeAfter([&](const int&) { log.push_back("after"); });
    Task<void> delivery = subject.OnNext(1);
    // All four pieces are registered by now, but only the lowest group, -1, has started, although
    // it was registered last.
    EXPECT_EQ(log, (Lines{"early start"}));
    early.SetResult();
    EXPECT_EQ(log, (Lines{"early start", "early end", "a start", "b start"}));
    // The two tasks of group 0 end in reverse order. Group 1 has to wait for both, so "late start"
    // appears only after "a end".
    b.SetResult();
    a.SetResult();
    EXPECT_EQ(log, (Lines{"early start", "early end", "a start", "b start", "b end", "a end",
                          "late start"}));
    EXPECT_TRUE(subject.IsExecuting().Value());
    // Completing the last task carries the delivery to its end within this call: the flag falls,
    // the after subscriber is told and the task completes.
    late.SetResult();
    EXPECT_EQ(log.back(), "after");
    EXPECT_FALSE(subject.IsExecuting().Value());
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
}

TEST_F(AwaitableSubjectTest, AGroupEmptiedByAnEarlierDeliveryIsPassedAtOnce) {
    CompletionSource<> done;
    auto blocker = subject.Subscribe([&](const int& v) {
        // Only the value 1 blocks, so the second delivery finds group 5 without work and must not
        // wait for it.
        if (v == 1) BlockWith("x", 5, done);
    });
    Task<void> first = subject.OnNext(1);
    done.SetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
    log.clear();
    Task<void> second = subject.OnNext(2);
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(log.empty());
}

TEST_F(AwaitableSubjectTest, OnNextDuringADeliveryFailsAndLeavesItUntouched) {
    CompletionSource<> done;
    Task<void> fromSubscriber;
    auto blocker = subject.Subscribe([&](const int& v) {
        if (v != 1) return;
        // Called from inside the delivery, while the subscribers are still being told.
        fromSubscriber = subject.OnNext(99);
        BlockWith("x", 0, done);
    });
    std::vector<int> after;
    auto afterSubscription = subject.SubscribeAfter([&](const int& v) { after.push_back(v); });
    Task<void> delivery = subject.OnNext(1);
    // The refusal is carried by the returned task and is rethrown by Get; the call itself does not
    // throw.
    EXPECT_THROW_MESSAGE(fromSubscriber.Get(), InvalidOperationException, busy);
    Task<void> fromOutside = subject.OnNext(2);
    EXPECT_THROW_MESSAGE(fromOutside.Get(), InvalidOperationException, busy);
    done.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    // Neither refused value reaches the after subscribers, and the running delivery still ends
    // with its own value.
    EXPECT_EQ(after, (std::vector<int>{1}));
}

TEST_F(AwaitableSubjectTest, BlockOutsideADeliveryIsRefused) {
    // Unlike OnNext, Block throws straight from the call.
    EXPECT_THROW_MESSAGE(subject.Block([] { return Platform::Tasks::CompletedTask(); }, 0),
                         InvalidOperationException, "Cannot block while not executing");
}

TEST_F(AwaitableSubjectTest, WorkRegisteredDuringTheBlockingPhaseRunsOnlyInALaterGroup) {
    CompletionSource<> a, later, same, tail;
    auto blocker = subject.Subscribe([&](const int&) {
        BlockWith("a", 0, a);
        BlockWith("tail", 2, tail);  // makes group 2 exist
    });
    Task<void> delivery = subject.OnNext(1);
    BlockWith("later", 2, later);  // while group 0 is awaited
    BlockWith("same", 0, same);    // into the group being awaited: dropped
    a.SetResult();
    // "later" joined group 2 before the delivery reached it, so it starts there behind "tail", in
    // the order of registration. "same" never starts, as the tasks of group 0 had already been
    // collected.
    EXPECT_EQ(log, (Lines{"a start", "a end", "tail start", "later start"}));
    tail.SetResult();
    later.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    log.clear();
    // The subscriber holds the sources by reference and blocks again for the next value, so it
    // needs fresh ones; the old ones are already complete.
    a = CompletionSource<>();
    tail = CompletionSource<>();
    Task<void> next = subject.OnNext(2);  // nothing left over from the dropped work
    // Had "same" been kept in group 0, it would start here beside "a".
    EXPECT_EQ(log, (Lines{"a start"}));
    a.SetResult();
    tail.SetResult();
    EXPECT_TRUE(next.IsCompletedSuccessfully());
}

TEST_F(AwaitableSubjectTest, WorkRegisteredUnderAPassedGroupRunsInTheNextDelivery) {
    CompletionSource<> a, tail, passed;
    auto blocker = subject.Subscribe([&](const int& v) {
        // Lets only the first value block, so whatever holds the second delivery must have been
        // left from the first.
        if (v != 1) return;
        BlockWith("a", 0, a);
        BlockWith("tail", 2, tail);
    });
    Task<void> delivery = subject.OnNext(1);
    a.SetResult();
    BlockWith("passed", 0, passed);  // while group 2 is awaited: group 0 is behind
    tail.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    // Work put into a group already passed does not pull the delivery back. It stays registered
    // for the next one.
    EXPECT_EQ(log, (Lines{"a start", "a end", "tail start", "tail end"}));

    log.clear();
    Task<void> next = subject.OnNext(2);  // nobody blocks now: the kept work holds it
    EXPECT_EQ(log, (Lines{"passed start"}));
    EXPECT_FALSE(next.IsCompleted());
    passed.SetResult();
    EXPECT_TRUE(next.IsCompletedSuccessfully());

    log.clear();
    Task<void> third = subject.OnNext(3);  // it ran once and is gone
    EXPECT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_TRUE(log.empty());
}

TEST_F(AwaitableSubjectTest, SubscribeBlockingRunsTheHandlerWhenTheDeliveryReachesItsGroup) {
    CompletionSource<> early;
    std::vector<int> handled;
    auto first = subject.Subscribe([&](const int&) { BlockWith("early", -1, early); });
    // The disposable covers the subscription only. Each value told registers a call of the handler
    // under group 0, and that call stands on its own from then on.
    Platform::Rx::Disposable blocking = AsyncObservables::SubscribeBlocking<int>(
        subject,
        [&](const int& v) {
            handled.push_back(v);
            return Platform::Tasks::CompletedTask();
        },
        0);
    Task<void> delivery = subject.OnNext(4);
    EXPECT_TRUE(handled.empty());  // not while the subscribers are told
    blocking.Dispose();            // the registered function still runs
    early.SetResult();
    EXPECT_EQ(handled, (std::vector<int>{4}));
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    // The first subscriber is still active and blocks again, so it gets a source that is not yet
    // complete.
    early = CompletionSource<>();
    Task<void> next = subject.OnNext(5);
    early.SetResult();
    // The value 5 came after the subscription was disposed, so it was never registered for
    // handling.
    EXPECT_EQ(handled, (std::vector<int>{4}));
}

TEST_F(AwaitableSubjectTest, AFailedBlockingTaskFailsTheDeliveryAndLeavesTheSubjectIdle) {
    CompletionSource<> failing, other, late;
    auto blocker = subject.Subscribe([&](const int& v) {
        if (v != 1) return;
        BlockWith("failing", 0, failing);
        BlockWith("other", 0, other);
        BlockWith("late", 1, late);
    });
    int afterCalls = 0;
    auto after = subject.SubscribeAfter([&](const int&) { ++afterCalls; });
    Task<void> delivery = subject.OnNext(1);
    // "other" of the same group is still pending, yet the delivery fails at once without waiting
    // for it.
    failing.SetException(
        std::make_exception_ptr(InvalidOperationException("death animation failed")));
    EXPECT_THROW_MESSAGE(delivery.Get(), InvalidOperationException, "death animation failed");
    EXPECT_FALSE(subject.IsExecuting().Value());
    EXPECT_EQ(afterCalls, 0);
    // Group 1 is never started once group 0 has failed.
    EXPECT_EQ(log, (Lines{"failing start", "other start"}));
    Task<void> next = subject.OnNext(2);  // the groups were dropped: nothing blocks
    EXPECT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_EQ(afterCalls, 1);
    other.SetResult();  // goes on unobserved
}

TEST_F(AwaitableSubjectTest, ASubscribersErrorFailsTheDeliveryAndLeavesTheSubjectIdle) {
    bool fail = true;
    int second = 0;
    auto first = subject.Subscribe([&](const int&) {
        if (fail) throw InvalidOperationException("subscriber failed");
    });
    auto next = subject.Subscribe([&](const int&) { ++second; });
    EXPECT_THROW_MESSAGE(subject.OnNext(1).Get(), InvalidOperationException, "subscriber failed");
    // The error ends the round of telling, so subscribers after the failing one do not get the
    // value.
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(subject.IsExecuting().Value());
    fail = false;
    // Both subscriptions survive the failed delivery, and the second one now gets its value.
    EXPECT_TRUE(subject.OnNext(2).IsCompletedSuccessfully());
    EXPECT_EQ(second, 1);
}

TEST_F(AwaitableSubjectTest, AnAfterSubscribersErrorFailsTheTaskOfAnIdleSubject) {
    int later = 0;
    auto failing =
        subject.SubscribeAfter([](const int&) { throw InvalidOperationException("after"); });
    auto next = subject.SubscribeAfter([&](const int&) { ++later; });
    EXPECT_THROW_MESSAGE(subject.OnNext(1).Get(), InvalidOperationException, "after");
    // An error here also keeps the value from the remaining after subscribers. The flag had been
    // cleared before they were told, so the subject stays usable.
    EXPECT_EQ(later, 0);
    EXPECT_FALSE(subject.IsExecuting().Value());
}

TEST_F(AwaitableSubjectTest, BufferedValuesAreToldAtOnceAndReleasedTogether) {
    CompletionSource<> done;
    auto told = subject.Subscribe([&](const int& v) {
        log.push_back("told " + std::to_string(v));
        if (v == 1) BlockWith("x", 0, done);
    });
    auto after =
        subject.SubscribeAfter([&](const int& v) { log.push_back("after " + std::to_string(v)); });
    // The first value opens the buffer and turns the executing flag on. Both values are told right
    // away, while the work registered for 1 waits for the flush.
    subject.Buffer(1);
    subject.Buffer(2);
    EXPECT_TRUE(subject.IsExecuting().Value());
    EXPECT_THROW_MESSAGE(subject.OnNext(3).Get(), InvalidOperationException, busy);
    Task<void> flush = subject.FlushBuffer();
    // The first flush is still waiting for "x", and a second one is refused without disturbing it.
    EXPECT_THROW_MESSAGE(subject.FlushBuffer().Get(), InvalidOperationException,
                         "Cannot flush buffer while it is already flushing");
    EXPECT_EQ(log, (Lines{"told 1", "told 2", "x start"}));
    done.SetResult();
    // The after subscribers get both values in the order they were buffered, and only when the
    // blocking work of the whole buffer is done.
    EXPECT_EQ(log, (Lines{"told 1", "told 2", "x start", "x end", "after 1", "after 2"}));
    EXPECT_TRUE(flush.IsCompletedSuccessfully());
    EXPECT_EQ(subject.BufferedCount(), 0u);
    EXPECT_THROW_MESSAGE(subject.FlushBuffer().Get(), InvalidOperationException,
                         "Cannot flush buffer while it is empty");
}

TEST_F(AwaitableSubjectTest, BufferDuringADeliveryIsLoggedAndChangesNothing) {
    CompletionSource<> done;
    auto blocker = subject.Subscribe([&](const int& v) {
        if (v == 1) BlockWith("x", 0, done);
    });
    Task<void> delivery = subject.OnNext(1);
    Platform::LogCapture capture;
    subject.Buffer(2);
    // The refusal is logged as an exception, where OnNext would return a failed task.
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception),
              (Lines{"Cannot buffer while executing"}));
    EXPECT_EQ(subject.BufferedCount(), 0u);
    done.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
}

TEST_F(AwaitableSubjectTest, OnlyTheValueThatStartsABufferSchedulesAFlush) {
    std::vector<int> after;
    auto afterSubscription = subject.SubscribeAfter([&](const int& v) { after.push_back(v); });
    subject.Buffer(1, FramePhase::LateUpdate);
    subject.Buffer(2, FramePhase::LateUpdate);
    // The flush comes with the LateUpdate phase of this frame and releases both values together.
    loop.RunFrame(0.1f);
    EXPECT_EQ(after, (std::vector<int>{1, 2}));
    EXPECT_FALSE(subject.IsExecuting().Value());

    Platform::LogCapture capture;
    subject.Buffer(3, FramePhase::LateUpdate);
    EXPECT_TRUE(subject.FlushBuffer().IsCompletedSuccessfully());  // by hand, before the phase
    // Flushing by hand does not cancel the scheduled flush, which now finds the buffer empty and
    // logs that. A single message shows that a single flush was scheduled.
    loop.RunFrame(0.1f);
    EXPECT_EQ(after, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(capture.Messages(Platform::LogLevel::Exception),
              (Lines{"Cannot flush buffer while it is empty"}));
}

TEST_F(AwaitableSubjectTest, AnAfterSubscriberMayStartANewBufferDuringAFlush) {
    std::vector<int> after;
    auto afterSubscription = subject.SubscribeAfter([&](const int& v) {
        after.push_back(v);
        // Limited to the value 1, since buffering for each value would open a new buffer at every
        // flush.
        if (v == 1) subject.Buffer(10);
    });
    subject.Buffer(1);
    // Releases only the values held when the flush began. The 10 added on the way opens a buffer
    // of its own, which is why the subject counts as executing again below.
    EXPECT_TRUE(subject.FlushBuffer().IsCompletedSuccessfully());
    EXPECT_EQ(subject.BufferedCount(), 1u);  // the new value is kept, not lost
    EXPECT_TRUE(subject.IsExecuting().Value());
    EXPECT_TRUE(subject.FlushBuffer().IsCompletedSuccessfully());
    EXPECT_EQ(after, (std::vector<int>{1, 10}));
    EXPECT_FALSE(subject.IsExecuting().Value());
}

TEST_F(AwaitableSubjectTest, TheSubjectMayBeDestroyedWhileADeliveryWaits) {
    auto owned = std::make_unique<AwaitableSubject<int>>();
    CompletionSource<> done;
    int after = 0;
    // The subscriber uses the pointer only while it is being told the value, which is over before
    // the subject is destroyed.
    auto blocker = owned->Subscribe(
        [&](const int&) { owned->Block([task = done.Task()] { return task; }, 0); });
    auto afterSubscription = owned->SubscribeAfter([&](const int&) { ++after; });
    Task<void> delivery = owned->OnNext(1);
    // The waiting delivery must hold for itself what it still needs, including the after
    // subscribers, as the subject is gone when the work completes.
    owned.reset();
    done.SetResult();
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    EXPECT_EQ(after, 1);
}

}  // namespace
}  // namespace Qor::Tests
