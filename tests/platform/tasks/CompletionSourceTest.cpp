/*
 * Checks how a CompletionSource ends the task it hands out: the first outcome wins, an awaiting
 * coroutine resumes inside the setter, and a source that was never set cancels its task when the
 * last copy goes. The parameterised cases each carry one setter and share one body. Where an
 * awaiter is watched, Record writes what it saw into a shared Outcome, which the test reads back
 * afterwards.
 */
#include "platform/tasks/CompletionSource.h"

#include <gtest/gtest.h>

#include "tests/platform/tasks/TaskTestSupport.h"
#include "tests/support/Assertions.h"

namespace Qor::Platform::Tasks {
namespace {

using Testing::Outcome;
using Testing::Record;

TEST(CompletionSource, OnlyTheFirstOutcomeCounts) {
    CompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(FormatException("x"))));
    EXPECT_EQ(source.Task().Result(), 1);
    // The Try forms answer false once the task has ended; the plain setters throw this message for
    // the same state.
    const char* message =
        "An attempt was made to transition a task to a final state when it had already completed.";
    EXPECT_THROW_MESSAGE(source.SetResult(3), InvalidOperationException, message);
    EXPECT_THROW_MESSAGE(source.SetCanceled(), InvalidOperationException, message);
}

struct SetCase {
    const char* name;
    void (*set)(CompletionSource<>&);
    TaskStatus status;
    const char* error;
};

class CompletionSourceOutcome : public ::testing::TestWithParam<SetCase> {};

TEST_P(CompletionSourceOutcome, ResumesTheAwaiterInlineWithIt) {
    const auto& c = GetParam();
    CompletionSource<> source;
    auto outcome = std::make_shared<Outcome>();
    (void)Record(source.Task(), outcome);
    // Guards the check after the setter: without it, an awaiter that ended too early would pass
    // unnoticed.
    EXPECT_FALSE(outcome->ended);
    c.set(source);
    EXPECT_TRUE(outcome->ended);  // before the setter returned to us
    EXPECT_EQ(outcome->error, c.error);
    EXPECT_EQ(source.Task().Status(), c.status);
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, CompletionSourceOutcome,
    ::testing::Values(
        SetCase{"Result", [](CompletionSource<>& s) { s.SetResult(); }, TaskStatus::Succeeded, ""},
        SetCase{"Exception",
                [](CompletionSource<>& s) {
                    s.SetException(std::make_exception_ptr(KeyNotFoundException("no key")));
                },
                TaskStatus::Faulted, "no key"},
        SetCase{"CancellationAsException",
                [](CompletionSource<>& s) {
                    // A cancellation exception handed over as an error ends the task as Canceled,
                    // not Faulted, and keeps its own message "stopped" in place of the default one
                    // used by SetCanceled.
                    s.SetException(std::make_exception_ptr(OperationCanceledException("stopped")));
                },
                TaskStatus::Canceled, "stopped"},
        SetCase{"Canceled", [](CompletionSource<>& s) { s.SetCanceled(); }, TaskStatus::Canceled,
                "The operation was canceled."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompletionSource, DroppingTheLastCopyUnsetCancelsTheTask) {
    auto outcome = std::make_shared<Outcome>();
    // Lives outside the block so that the task can be inspected after its source is gone.
    Task<int> task;
    {
        CompletionSource<int> source;
        task = source.Task();
        (void)Record(task, outcome);
        {
            CompletionSource<int> copy = source;  // a copy going away changes nothing
        }
        EXPECT_FALSE(outcome->ended);
    }
    EXPECT_TRUE(outcome->ended);
    EXPECT_EQ(outcome->error, "The operation was canceled.");
    EXPECT_TRUE(task.IsCanceled());
}

TEST(CompletionSource, DroppingASetSourceKeepsItsResult) {
    Task<int> task;
    {
        CompletionSource<int> source;
        // Set before the task is fetched, so Task() here hands out one that has already ended.
        source.SetResult(4);
        task = source.Task();
    }
    EXPECT_EQ(task.Result(), 4);
}

TEST(CompletionSource, NullErrorIsRefused) {
    CompletionSource<> source;
    // The refused call must not end the task, which is why its state is checked next.
    EXPECT_THROW_MESSAGE(source.TrySetException(nullptr), ArgumentNullException,
                         "Value cannot be null.");
    EXPECT_FALSE(source.Task().IsCompleted());
}

}  // namespace
}  // namespace Qor::Platform::Tasks
