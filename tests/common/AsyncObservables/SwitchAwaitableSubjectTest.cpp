/*
 * Drives a switching subject through the fixture's stream of sources and checks what its
 * subscribers see. The fixture subscribes three ways in its constructor: values and terminal
 * events go into one text log, after-values join the same log, and the executing flag goes into
 * its own list. The tests then feed sources and values by hand and compare the logs, so the
 * relative order of told and after entries is checked too.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/AsyncObservables/AsyncObservableExtensions.h"
#include "common/AsyncObservables/AwaitableSubject.h"
#include "platform/rx/Subject.h"
#include "platform/tasks/CompletionSource.h"
#include "platform/tasks/FrameLoop.h"
#include "tests/support/Assertions.h"

namespace Qor::Tests {
namespace {

using AsyncObservables::AwaitableSubject;
using AsyncObservables::IAsyncObservable;
using Source = std::shared_ptr<IAsyncObservable<int>>;
using Platform::Tasks::CompletionSource;
using Platform::Tasks::Task;

class SwitchTest : public ::testing::Test {
protected:
    // The body runs once the members below are built, so a callback that fires during its own
    // subscription, as the flag's first false does, already has a list to write to.
    SwitchTest() {
        told = switched->Subscribe(Platform::Rx::Observer<int>(
            [this](const int& v) { log.push_back("told " + std::to_string(v)); },
            [this](const std::exception_ptr& e) {
                log.push_back("error " + Platform::MessageOf(e));
            },
            [this] { log.push_back("completed"); }));
        after = switched->SubscribeAfter(
            [this](const int& v) { log.push_back("after " + std::to_string(v)); });
        flag = switched->IsExecuting().Subscribe([this](const bool& v) { flags.push_back(v); });
    }

    Platform::Tasks::FrameLoop loop;
    // Must stay above switched, whose initializer subscribes through it.
    Platform::Rx::Subject<Source> sources;
    std::shared_ptr<AwaitableSubject<int>> first = std::make_shared<AwaitableSubject<int>>();
    std::shared_ptr<AwaitableSubject<int>> second = std::make_shared<AwaitableSubject<int>>();
    std::shared_ptr<AsyncObservables::SwitchAwaitableSubject<int>> switched =
        AsyncObservables::Switch<int>(Platform::Rx::Observable<Source>(sources));
    std::vector<std::string> log;
    std::vector<bool> flags;
    // Declared last and so destroyed first, while the lists that the callbacks write to still
    // exist.
    Platform::Rx::Disposable told, after, flag;
};

// Expected flags in order: false on subscribing, true while the first source delivers 1, false on
// switching to the idle second source, then true and false around the delivery of 3. The 2 sent to
// the abandoned source leaves no trace in either list.
TEST_F(SwitchTest, BehavesAsTheLatestSourceAndForgetsThePreviousOne) {
    EXPECT_THROW_MESSAGE(switched->Block([] { return Platform::Tasks::CompletedTask(); }, 0),
                         Platform::InvalidOperationException, "Cannot block while not executing");
    sources.OnNext(first);
    CompletionSource<> done;
    // Blocking is legal here because the callback runs during a delivery; the same call before any
    // source threw. The check for 1 keeps the later delivery of 3 unblocked, so it can reach its
    // after-value at once.
    auto blocker = switched->Subscribe([&](const int& v) {
        if (v == 1) switched->Block([task = done.Task()] { return task; }, 0);
    });
    Task<void> delivery = first->OnNext(1);  // blocks through the switch, on the source
    EXPECT_EQ(log, (std::vector<std::string>{"told 1"}));
    EXPECT_TRUE(switched->IsExecuting().Value());
    sources.OnNext(second);  // the second source is idle: its flag is taken at once
    EXPECT_FALSE(switched->IsExecuting().Value());
    done.SetResult();  // the first source's after-value is no longer forwarded
    EXPECT_TRUE(delivery.IsCompletedSuccessfully());
    Task<void> ignored = first->OnNext(2);
    Task<void> followed = second->OnNext(3);
    EXPECT_EQ(log, (std::vector<std::string>{"told 1", "told 3", "after 3"}));
    EXPECT_EQ(flags, (std::vector<bool>{false, true, false, true, false}));
}

// Value subscribers have already completed when 1 is sent, so no "told 1" appears, while the
// after-value of the last source still comes through.
TEST_F(SwitchTest, CompletionOfTheSourcesCompletesTheSubscribersButKeepsTheAfterValues) {
    sources.OnNext(first);
    sources.OnCompleted();
    Task<void> delivery = first->OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"completed", "after 1"}));
}

TEST_F(SwitchTest, AFailureOfTheSourcesReachesTheSubscribersAndDisposesTheSubject) {
    sources.OnNext(first);
    sources.OnError(std::make_exception_ptr(Platform::InvalidOperationException("lost")));
    Task<void> delivery = first->OnNext(1);
    EXPECT_EQ(log, (std::vector<std::string>{"error lost"}));
}

// The second Dispose must add no second "completed", and neither the old source nor one offered
// later may reach the log.
TEST_F(SwitchTest, DisposeEndsTheForwardingAndCompletesTheSubscribers) {
    sources.OnNext(first);
    switched->Dispose();
    switched->Dispose();
    sources.OnNext(second);
    Task<void> a = first->OnNext(1);
    Task<void> b = second->OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"completed"}));
}

}  // namespace
}  // namespace Qor::Tests
