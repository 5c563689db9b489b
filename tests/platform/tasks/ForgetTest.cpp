/*
 * Checks that a task nobody awaits still reports its failure to the log, exactly once, while
 * cancellation and success leave no line. One parameterised body covers tasks that end before
 * Forget and tasks that end after it; a last test does the same with a coroutine that fails while
 * the loop runs.
 */
#include "platform/tasks/Forget.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/tasks/CompletionSource.h"
#include "tests/platform/tasks/TaskTestSupport.h"

namespace Qor::Platform::Tasks {
namespace {

struct ForgetCase {
    const char* name;
    // True ends the source before the first Forget, false after the second. The third Forget
    // therefore meets an ended task in both cases.
    bool endBeforeForget;
    void (*end)(CompletionSource<int>&);
    std::vector<std::string> lines;
};

class ForgetTask : public ::testing::TestWithParam<ForgetCase> {};

TEST_P(ForgetTask, LogsAFailureOnceAndNothingElse) {
    const auto& c = GetParam();
    LogCapture log;
    CompletionSource<int> source;
    if (c.endBeforeForget) c.end(source);
    Forget(source.Task());
    Forget(source.Task());  // a second Forget of the same task adds nothing
    if (!c.endBeforeForget) c.end(source);
    Forget(source.Task());
    EXPECT_EQ(log.Lines(), c.lines);
}

void Fail(CompletionSource<int>& s) {
    s.TrySetException(std::make_exception_ptr(InvalidOperationException("lost work")));
}
void Cancel(CompletionSource<int>& s) { s.TrySetCanceled(); }
void Succeed(CompletionSource<int>& s) { s.TrySetResult(1); }

INSTANTIATE_TEST_SUITE_P(
    Outcomes, ForgetTask,
    ::testing::Values(ForgetCase{"FailsLater", false, Fail, {"exception: lost work"}},
                      ForgetCase{"FailedAlready", true, Fail, {"exception: lost work"}},
                      ForgetCase{"CanceledLater", false, Cancel, {}},
                      ForgetCase{"CanceledAlready", true, Cancel, {}},
                      ForgetCase{"Succeeds", false, Succeed, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The delay moves the throw into RunFrames, after Forget has taken the task and the caller has let
// go of it.
Task<void> Throws() {
    co_await Delay(0.1);
    throw FormatException("bad input");
}

using Testing::LoopTest;

TEST_F(LoopTest, AForgottenCoroutineFailureKeepsItsError) {
    LogCapture log;
    Forget(Throws());
    loop.RunFrames(2, Dt);
    auto entries = log.Entries();
    ASSERT_EQ(entries.size(), 1u);
    // Looks at the entry itself, since the type name in Describe shows that the original exception
    // was logged and not just its text.
    EXPECT_EQ(entries[0].level, LogLevel::Exception);
    EXPECT_EQ(Describe(entries[0].error), "Qor.Platform.FormatException: bad input");
}

}  // namespace
}  // namespace Qor::Platform::Tasks
