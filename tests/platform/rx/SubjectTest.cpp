/*
 * Checks how a Subject passes values, an error or completion to its subscribers, and what remains
 * of it after each kind of end. Most cases let named observers write into one EventLog, then
 * compare the full line, so the order across observers counts too. The Observable cases cover
 * handles to a Subject: one that outlives its source, one that owns it, and one with no source.
 */
#include "platform/rx/Subject.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"
#include "platform/rx/Observable.h"
#include "tests/platform/rx/RxTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Rx {
namespace {

using Testing::EventLog;

// Gives each notification its own spelling: a value as A1, an error as A!broken, completion as A.
// with the dot. The name is captured by copy because the argument is usually a temporary; the log
// is captured by reference and must outlive the observer.
Observer<int> Recording(EventLog& log, const std::string& name) {
    return Observer<int>(
        [&log, name](const int& value) { log.Write(name + std::to_string(value)); },
        [&log, name](const std::exception_ptr& error) { log.Write(name + "!" + MessageOf(error)); },
        [&log, name] { log.Write(name + "."); });
}

TEST(Subject, ReplaysNothingToANewSubscriber) {
    Subject<int> subject;
    EventLog log;
    subject.OnNext(1);
    Disposable a = subject.Subscribe(Recording(log, "A"));
    subject.OnNext(2);
    EXPECT_EQ(log.Text(), "A2");
}

TEST(Subject, CompletionTellsEveryoneOnceThenIgnoresValues) {
    Subject<int> subject;
    EventLog log;
    Disposable a = subject.Subscribe(Recording(log, "A"));
    Disposable b = subject.Subscribe(Recording(log, "B"));
    subject.OnCompleted();
    // The first end is final: this repeat, the value and the error that follow add nothing to the
    // log.
    subject.OnCompleted();
    subject.OnNext(3);
    subject.OnError(std::make_exception_ptr(InvalidOperationException("late")));
    EXPECT_EQ(log.Text(), "A. B.");
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_FALSE(subject.HasObservers());
}

TEST(Subject, LateSubscriberIsToldTheEndAtOnce) {
    Subject<int> completed;
    completed.OnCompleted();
    Subject<int> failed;
    failed.OnError(std::make_exception_ptr(InvalidOperationException("broken")));
    EventLog log;
    Disposable a = completed.Subscribe(Recording(log, "A"));
    // The error was raised before B existed, so the subject must have kept it to hand over now.
    Disposable b = failed.Subscribe(Recording(log, "B"));
    EXPECT_EQ(log.Text(), "A. B!broken");
}

TEST(Subject, ErrorTellsEveryoneAndDetachesThem) {
    Subject<int> subject;
    EventLog log;
    Disposable a = subject.Subscribe(Recording(log, "A"));
    subject.OnError(std::make_exception_ptr(InvalidOperationException("broken")));
    subject.OnNext(1);
    EXPECT_EQ(log.Text(), "A!broken");
    EXPECT_EQ(subject.ObserverCount(), 0u);
}

TEST(Subject, ObserverWithoutErrorHandlerRethrowsToTheReporter) {
    Subject<int> subject;
    // A bare value callback has no error handler, so the error is rethrown out of OnError with its
    // original type.
    Disposable a = subject.Subscribe([](const int&) {});
    EXPECT_THROW_MESSAGE(subject.OnError(std::make_exception_ptr(FormatException("bad input"))),
                         FormatException, "bad input");
}

TEST(Subject, ErrorMustHoldAnError) {
    Subject<int> subject;
    EXPECT_THROW_MESSAGE(subject.OnError(nullptr), ArgumentNullException, "Value cannot be null.");
    try {
        // Called again because the check above covers type and message, while ParamName needs the
        // caught object.
        subject.OnError(nullptr);
    } catch (const ArgumentNullException& error) {
        EXPECT_EQ(error.ParamName(), "error");
    }
}

TEST(Subject, DisposeDetachesSilentlyAndLaterSubscribersHearNothing) {
    Subject<int> subject;
    EventLog log;
    Disposable a = subject.Subscribe(Recording(log, "A"));
    // Unlike completion, this writes no end for A, and B later gets none either.
    subject.Dispose();
    subject.OnNext(1);
    subject.OnCompleted();
    Disposable b = subject.Subscribe(Recording(log, "B"));
    subject.OnNext(2);
    EXPECT_EQ(log.Text(), "");
    EXPECT_TRUE(subject.IsDisposed());
}

TEST(Subject, CompletionFromInsideADeliveryEndsIt) {
    Subject<int> subject;
    EventLog log;
    Disposable a = subject.Subscribe([&](const int& value) {
        log.Write("A" + std::to_string(value));
        subject.OnCompleted();
    });
    Disposable b = subject.Subscribe(Recording(log, "B"));
    subject.OnNext(1);
    EXPECT_EQ(log.Text(), "A1 B.");  // B is completed by the nested end, and not told 1 after it
}

TEST(Subject, CountsItsObservers) {
    Subject<int> subject;
    EXPECT_FALSE(subject.HasObservers());
    Disposable a = subject.Subscribe([](const int&) {});
    Disposable b = subject.Subscribe([](const int&) {});
    EXPECT_EQ(subject.ObserverCount(), 2u);
    a.Dispose();
    EXPECT_EQ(subject.ObserverCount(), 1u);
}

TEST(Subject, UnitSubscribersMayTakeNoArgument) {
    Subject<Unit> changed;
    int calls = 0;
    Disposable a = changed.Subscribe([&] { ++calls; });
    changed.OnNext(Unit{});
    changed.OnNext(Unit{});
    EXPECT_EQ(calls, 2);
}

TEST(Observable, HandleFromADestroyedObjectSubscribesToNothing) {
    Observable<int> stream;
    {
        Subject<int> subject;
        // The handle made from a plain Subject does not keep it alive but notices its destruction,
        // so subscribing later yields an empty Disposable instead of touching a dead object.
        stream = subject;
    }
    bool called = false;
    Disposable a = stream.Subscribe([&](const int&) { called = true; });
    EXPECT_FALSE(a.IsHeld());
    EXPECT_FALSE(called);
}

TEST(Observable, SharedSourceIsKeptAlive) {
    auto subject = std::make_shared<Subject<int>>();
    // Built from the shared_ptr, the handle is an owner, so the subject survives the reset()
    // below.
    Observable<int> stream(subject);
    std::weak_ptr<Subject<int>> weak = subject;
    subject.reset();
    ASSERT_FALSE(weak.expired());
    int seen = 0;
    Disposable a = stream.Subscribe([&](const int& value) { seen = value; });
    weak.lock()->OnNext(4);
    EXPECT_EQ(seen, 4);
}

TEST(Observable, DefaultHandleNeverDelivers) {
    Observable<int> never;
    Disposable a = never.Subscribe([](const int&) { FAIL(); });
    EXPECT_FALSE(a.IsHeld());
}

}  // namespace
}  // namespace Qor::Platform::Rx
