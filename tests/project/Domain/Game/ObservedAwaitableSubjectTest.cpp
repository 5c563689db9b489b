/*
 * Checks a subject whose OnNext returns a task that ends once the listeners' blocking work is
 * done. Work is registered with Block from inside a delivery, and a CompletionSource lets the
 * tests hold a delivery open and look at the state in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/tasks/CompletionSource.h"
#include "project/Domain/Game/ObservedAwaitableSubject.h"

namespace Qor::Falvenor::Game {
namespace {

TEST(ObservedAwaitableSubject, AValueNobodyListensToIsDroppedWithoutADelivery) {
    ObservedAwaitableSubject<int> subject;
    int executions = 0;
    // Adds 1 for true and 0 for false, so it counts the starts of a delivery.
    const auto watch =
        subject.IsExecuting().Subscribe([&](bool executing) { executions += executing; });
    auto task = subject.OnNext(1);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(executions, 0);
    EXPECT_EQ(subject.ListenerCount(), 0u);
}

TEST(ObservedAwaitableSubject, ListenersGetEveryValueAndTheirBlockingWorkIsAwaited) {
    ObservedAwaitableSubject<int> subject;
    std::vector<int> seen;
    std::vector<int> after;
    Platform::Tasks::CompletionSource<void> hold;
    auto plain = subject.Subscribe([&](const int& value) {
        seen.push_back(value);
        subject.Block([&] { return hold.Task(); }, 0);
    });
    auto late = subject.SubscribeAfter([&](const int& value) { after.push_back(value); });
    EXPECT_EQ(subject.ListenerCount(), 2u);
    auto task = subject.OnNext(7);
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_TRUE(after.empty());
    // Completing the held work runs the late listener and ends the task before this call returns.
    hold.SetResult();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(after, std::vector<int>{7});

    plain.Dispose();
    // Disposing twice must not lower the count a second time.
    plain.Dispose();
    EXPECT_EQ(subject.ListenerCount(), 1u);
    late.Dispose();
    EXPECT_EQ(subject.ListenerCount(), 0u);
    EXPECT_TRUE(subject.OnNext(8).IsCompletedSuccessfully());
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST(ObservedAwaitableSubject, AValueDuringADeliveryIsRefusedEvenWithoutListeners) {
    ObservedAwaitableSubject<int> subject;
    Platform::Tasks::CompletionSource<void> hold;
    auto plain =
        subject.Subscribe([&](const int&) { subject.Block([&] { return hold.Task(); }, 0); });
    auto first = subject.OnNext(1);
    // No listener is left, but the first delivery is still held, so the value is refused instead
    // of being dropped as in the idle case.
    plain.Dispose();
    auto second = subject.OnNext(2);
    EXPECT_TRUE(second.IsFaulted());
    hold.SetResult();
    EXPECT_TRUE(first.IsCompletedSuccessfully());
}

}  // namespace
}  // namespace Qor::Falvenor::Game
