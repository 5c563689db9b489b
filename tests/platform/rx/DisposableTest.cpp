/*
 * Checks when the action behind a handle runs, and how containers of handles pass disposal on.
 * Handles made by Writing put a name into a log when their action runs, so one comparison of the
 * log text shows which actions ran, how often and in what order. The later tests put real subject
 * subscriptions into a container and end them between values or in the middle of one. Logs are
 * declared before the handles that write to them, because a handle still held at the end of a
 * scope runs its action there.
 */
#include "platform/rx/Disposable.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/core/Log.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/SerialDisposable.h"
#include "platform/rx/Subject.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// The log is captured by reference and has to outlive the handle; the name is copied into the
// action.
Disposable Writing(EventLog& log, std::string name) {
    return Disposable::Create([&log, name] { log.Write(name); });
}

// ---- Disposable ----------------------------------------------------------------------------

TEST(Disposable, RunsItsActionOnceOnFirstDispose) {
    EventLog log;
    Disposable handle = Writing(log, "a");
    EXPECT_TRUE(handle.IsHeld());
    handle.Dispose();
    handle.Dispose();
    EXPECT_EQ(log.Text(), "a");
    EXPECT_FALSE(handle.IsHeld());
}

TEST(Disposable, DestroyingOrAssigningOverAHandleDisposesIt) {
    EventLog log;
    {
        Disposable handle = Writing(log, "a");
        // The new handle takes the place of the old one, whose action runs during the assignment.
        // The new handle's own action waits for the end of the scope.
        handle = Writing(log, "b");
        EXPECT_EQ(log.Text(), "a");
    }
    EXPECT_EQ(log.Text(), "a b");
}

TEST(Disposable, MovingTransfersTheHandle) {
    EventLog log;
    Disposable first = Writing(log, "a");
    Disposable second = std::move(first);
    first.Dispose();  // NOLINT(bugprone-use-after-move): a moved-from handle holds nothing
    EXPECT_EQ(log.Text(), "");
    second.Dispose();
    EXPECT_EQ(log.Text(), "a");
}

TEST(Disposable, ActionReachingItsOwnHandleAgainDoesNothing) {
    int runs = 0;
    Disposable handle;
    // Assigned after its declaration so that the action can refer to it. The handle has to be
    // emptied before the action runs, or the inner Dispose would start the action again without
    // end.
    handle = Disposable::Create([&] {
        ++runs;
        handle.Dispose();
    });
    handle.Dispose();
    EXPECT_EQ(runs, 1);
}

TEST(Disposable, DisposeLetsTheActionsErrorThroughAndEmptiesTheHandle) {
    Disposable handle = Disposable::Create([] { throw InvalidOperationException("cannot stop"); });
    EXPECT_THROW_MESSAGE(handle.Dispose(), InvalidOperationException, "cannot stop");
    // The handle lets go of its action even when that action throws, so a second Dispose would not
    // repeat the failure.
    EXPECT_FALSE(handle.IsHeld());
}

TEST(Disposable, DestructorWritesTheActionsErrorToTheLog) {
    // In place before the inner scope ends, because the line is written by the destructor.
    LogCapture capture;
    {
        Disposable handle =
            Disposable::Create([] { throw InvalidOperationException("cannot stop"); });
    }
    // An exception that left the destructor would end the program, so the message goes to the log
    // instead.
    EXPECT_EQ(capture.Lines(), std::vector<std::string>{"exception: cannot stop"});
}

// ---- CompositeDisposable -----------------------------------------------------------------

TEST(CompositeDisposable, ClearDisposesMembersInOrderAndStaysUsable) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Writing(log, "a"));
    bag.Add(Writing(log, "b"));
    bag.Clear();
    EXPECT_EQ(log.Text(), "a b");
    EXPECT_EQ(bag.Count(), 0u);
    EXPECT_FALSE(bag.IsDisposed());
    bag.Add(Writing(log, "c"));
    EXPECT_EQ(bag.Count(), 1u);
    EXPECT_EQ(log.Text(), "a b");  // kept, not disposed at once
    bag.Clear();
    EXPECT_EQ(log.Text(), "a b c");
}

TEST(CompositeDisposable, DisposeDisposesMembersAndEveryLaterAddAtOnce) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Writing(log, "a"));
    bag.Dispose();
    EXPECT_EQ(log.Text(), "a");
    EXPECT_TRUE(bag.IsDisposed());
    bag.Add(Writing(log, "b"));
    // The bag is already disposed, so the new member's action runs within Add and the count stays
    // 0.
    EXPECT_EQ(log.Text(), "a b");
    EXPECT_EQ(bag.Count(), 0u);
    bag.Dispose();
    EXPECT_EQ(log.Text(), "a b");
}

TEST(CompositeDisposable, RemoveDisposesJustThatMember) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Writing(log, "a"));
    // Add returns a key that names this one member for a later Remove.
    const CompositeDisposable::Key b = bag.Add(Writing(log, "b"));
    bag.Add(Writing(log, "c"));
    EXPECT_TRUE(bag.Remove(b));
    // The key is spent after the first Remove: the second finds nothing and returns false.
    EXPECT_FALSE(bag.Remove(b));
    EXPECT_EQ(log.Text(), "b");
    bag.Clear();
    // Removing from the middle keeps the order of the others, and b does not run a second time.
    EXPECT_EQ(log.Text(), "b a c");
}

TEST(CompositeDisposable, DestructionDisposesMembers) {
    EventLog log;
    {
        CompositeDisposable bag;
        bag.Add(Writing(log, "a"));
    }
    EXPECT_EQ(log.Text(), "a");
}

TEST(CompositeDisposable, MemberAddedWhileClearingStaysAMember) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Disposable::Create([&] {
        log.Write("a");
        // Clear ends the members the bag had when it began, so this one stays for the next Clear.
        bag.Add(Writing(log, "late"));
    }));
    bag.Clear();
    EXPECT_EQ(log.Text(), "a");
    EXPECT_EQ(bag.Count(), 1u);
    bag.Clear();
    EXPECT_EQ(log.Text(), "a late");
}

TEST(CompositeDisposable, MemberAddedWhileDisposingIsDisposedAtOnce) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Disposable::Create([&] {
        log.Write("a");
        // Unlike during Clear, the bag counts as disposed while its members are still running, so
        // the late one is disposed inside Add.
        bag.Add(Writing(log, "late"));
    }));
    bag.Dispose();
    EXPECT_EQ(log.Text(), "a late");
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, FailingMemberDoesNotStopTheOthers) {
    EventLog log;
    CompositeDisposable bag;
    bag.Add(Disposable::Create([] { throw InvalidOperationException("first"); }));
    bag.Add(Disposable::Create([] { throw InvalidOperationException("second"); }));
    bag.Add(Writing(log, "c"));
    // All three members are disposed before the error comes out. The first error is the one
    // thrown; the second is dropped.
    EXPECT_THROW_MESSAGE(bag.Clear(), InvalidOperationException, "first");
    EXPECT_EQ(log.Text(), "c");
    EXPECT_EQ(bag.Count(), 0u);
}

TEST(CompositeDisposable, HoldsSubscriptionsThatEndTogether) {
    Subject<int> subject;
    int calls = 0;
    CompositeDisposable bag;
    bag.Add(subject.Subscribe([&](const int&) { ++calls; }));
    bag.Add(subject.Subscribe([&](const int&) { ++calls; }));
    subject.OnNext(1);
    bag.Clear();
    subject.OnNext(2);
    // Both subscribers counted the value 1, which makes 2; the value sent after Clear reached
    // neither.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(subject.HasObservers());
}

TEST(CompositeDisposable, ClearFromInsideADeliveryStopsTheLaterMembers) {
    Subject<int> subject;
    EventLog log;
    CompositeDisposable bag;
    bag.Add(subject.Subscribe([&](const int& value) {
        log.Write("A" + std::to_string(value));
        // Ends the running handler's own subscription and that of B, whose turn has not come yet,
        // so B is not told 1.
        bag.Clear();
    }));
    bag.Add(subject.Subscribe([&](const int& value) { log.Write("B" + std::to_string(value)); }));
    subject.OnNext(1);
    EXPECT_EQ(log.Text(), "A1");
}

// ---- SerialDisposable --------------------------------------------------------------------

TEST(SerialDisposable, SetDisposesThePreviousHandle) {
    EventLog log;
    SerialDisposable serial;
    serial.Set(Writing(log, "a"));
    serial.Set(Writing(log, "b"));
    EXPECT_EQ(log.Text(), "a");
    serial.Dispose();
    EXPECT_EQ(log.Text(), "a b");
    // A disposed serial holds nothing more: a handle given to it is disposed at once.
    serial.Set(Writing(log, "c"));
    EXPECT_EQ(log.Text(), "a b c");
    EXPECT_TRUE(serial.IsDisposed());
}

TEST(SerialDisposable, DestructionDisposesTheHandle) {
    EventLog log;
    {
        SerialDisposable serial;
        serial.Set(Writing(log, "a"));
    }
    EXPECT_EQ(log.Text(), "a");
}

}  // namespace
}  // namespace Qor::Platform::Rx
